# Helpers shared by every folder of the project.

# Adds each immediate subfolder of PARENT that has a CMakeLists.txt.
function(vran_add_subdirectories parent)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${parent}
       ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/${child}/CMakeLists.txt)
      add_subdirectory(${parent}/${child})
    endif()
  endforeach()
endfunction()

# vran_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Builds a GoogleTest executable and registers its cases with CTest. Each case
# carries the label of the folder that owns the tests (the path of the folder
# above tests/, such as "platform/window"), so `ctest -L platform/window` runs
# one folder's tests. The sanitizer options (leak suppressions for system
# libraries' caches) are set by scripts/test for the sanitizer run.
function(vran_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/tests$" "" label "${rel}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${label}" TIMEOUT ${T_TIMEOUT})
endfunction()
