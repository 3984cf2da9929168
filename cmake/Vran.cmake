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
# Builds a GoogleTest executable, linked with the shared test helpers
# (test-support/), and registers its cases with CTest. Each case
# carries the label of the folder that owns the tests (the path of the folder
# above tests/, such as "platform/window"), so `ctest -L platform/window` runs
# one folder's tests. The sanitizer options (leak suppressions for system
# libraries' caches) are set by scripts/test for the sanitizer run.
#
# TSAN_FILTER names (as a --gtest_filter) the cases that run in the
# ThreadSanitizer build (VRAN_TSAN): the threaded ones. That build registers
# only those, labelled "tsan" (in place of their folder), and the target
# vran_tsan_tests builds every executable that has some.
if(VRAN_TSAN)
  add_custom_target(vran_tsan_tests)
endif()

function(vran_test name)
  cmake_parse_arguments(T "" "TIMEOUT;TSAN_FILTER" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vran_test_support GTest::gtest GTest::gmock GTest::gtest_main
                        Threads::Threads)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/tests$" "" label "${rel}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(VRAN_TSAN)
    if(T_TSAN_FILTER)
      gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        TEST_FILTER "${T_TSAN_FILTER}"
        PROPERTIES LABELS tsan TIMEOUT ${T_TIMEOUT})
      add_dependencies(vran_tsan_tests ${name})
    endif()
    return()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${label}" TIMEOUT ${T_TIMEOUT})
endfunction()

# vran_string_table(NAME strings.txt...)
# The string table of a program: the given texts, checked and compiled by
# vran_strgen (tools/strgen) into an object library NAME. Linked into a program
# it installs itself before main(); libraries never link it, so platform/ holds
# no texts of src/. The named ids of src/<folder>/strings.txt go to
# generated/<folder>/TextIds.h in the build tree; the interface library
# NAME_ids puts them on the include path ("<folder>/TextIds.h") and makes every
# target that links it wait for them.
function(vran_string_table name)
  set(files ${ARGN})
  list(SORT files)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_entries.cpp)
  set(generated ${CMAKE_BINARY_DIR}/generated)
  set(args "")
  set(headers "")
  foreach(file ${files})
    get_filename_component(dir ${file} DIRECTORY)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${dir})
    file(MAKE_DIRECTORY ${generated}/${folder})
    list(APPEND args --ids ${generated}/${folder}/TextIds.h ${file})
    list(APPEND headers ${generated}/${folder}/TextIds.h)
  endforeach()
  add_custom_command(
    OUTPUT ${out} ${headers}
    COMMAND vran_strgen ${out} ${args}
    DEPENDS vran_strgen ${files}
    COMMENT "Collecting the string table ${name}"
    VERBATIM)
  add_custom_target(${name}_headers DEPENDS ${headers})
  add_library(${name}_ids INTERFACE)
  target_include_directories(${name}_ids INTERFACE ${generated})
  add_dependencies(${name}_ids ${name}_headers)
  add_library(${name} OBJECT ${out})
  target_link_libraries(${name} PRIVATE platform_sys)
endfunction()

# vran_include_rules()
# Fails the build when a file includes across a layer the wrong way: platform/
# or test-support/ including src/ or sim/, src/ including sim/, sim/ including
# src/, a folder of src/ including what its row of the folder table does not
# allow (or having no row), tools/ including src/ above src/app, a project
# header included with angle brackets (cmake/CheckIncludes.cmake holds the
# rules). Runs again whenever a source file changes.
function(vran_include_rules)
  set(patterns "")
  foreach(dir platform src sim test-support programs bench tools)
    foreach(ext h cpp inc)
      list(APPEND patterns ${PROJECT_SOURCE_DIR}/${dir}/*.${ext})
    endforeach()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  set(stamp ${CMAKE_BINARY_DIR}/include-rules.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the layers' include rules"
    VERBATIM)
  add_custom_target(vran_include_rules ALL DEPENDS ${stamp})
  # The check itself, on a copy of the sources with breaches planted.
  if(NOT VRAN_TSAN)
    add_test(NAME IncludeRules.CleanCopyPassesAndEachPlantedBreachIsNamed
             COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DWORK=${CMAKE_BINARY_DIR}/include-rules-test
                     -P ${PROJECT_SOURCE_DIR}/cmake/tests/CheckIncludesTest.cmake)
    set_tests_properties(IncludeRules.CleanCopyPassesAndEachPlantedBreachIsNamed PROPERTIES LABELS cmake TIMEOUT 120)
  endif()
endfunction()
