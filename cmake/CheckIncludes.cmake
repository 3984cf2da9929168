# cmake -DROOT=<project> -DSTAMP=<file> -P CheckIncludes.cmake
# The include rules of the layers. Arrows point down only:
#   platform/                 includes nothing of src/ or sim/
#   sim/                      includes nothing of src/ (an independent peer)
#   test-support/             includes nothing of src/ or sim/ (every test links it)
#   src/                      includes nothing of sim/
#   src/common/               includes nothing else of src/
#   src/localdb/records/      includes only src/common/ of src/
#   src/runtime/              includes only src/common/ and src/localdb/records/ of src/
# Each quoted include is resolved as the compiler would: next to the including
# file, then from the project root, then from src/. Every breach is listed and
# the script fails; when there is none it touches STAMP.

if(NOT ROOT OR NOT STAMP)
  message(FATAL_ERROR "usage: cmake -DROOT=<project> -DSTAMP=<file> -P CheckIncludes.cmake")
endif()

# The folder of src/ a path below the project root lies in ("src/common",
# "src/localdb/records", "src/runtime" ...), or its top folder outside src/.
function(layer_of path out)
  if(path MATCHES "^src/localdb/records/")
    set(${out} "src/localdb/records" PARENT_SCOPE)
  elseif(path MATCHES "^src/([^/]+)/")
    set(${out} "src/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# Where the include "name" of the file "from" lands, relative to ROOT; empty
# when it is not a file of the project (the standard library, a system header).
function(resolve from name out)
  get_filename_component(dir "${from}" DIRECTORY)
  set(found "")
  if(EXISTS "${ROOT}/${dir}/${name}")
    set(found "${dir}/${name}")
  elseif(EXISTS "${ROOT}/${name}")
    set(found "${name}")
  elseif(EXISTS "${ROOT}/src/${name}")
    set(found "src/${name}")
  endif()
  if(found)
    cmake_path(NORMAL_PATH found)
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The rule "from" breaks by including "to", or empty.
function(breach from to out)
  layer_of("${from}" src_layer)
  layer_of("${to}" dst_layer)
  string(REGEX MATCH "^[^/]+" src_top "${from}")
  string(REGEX MATCH "^[^/]+" dst_top "${to}")
  set(why "")
  if(src_top STREQUAL "platform" AND (dst_top STREQUAL "src" OR dst_top STREQUAL "sim"))
    set(why "platform/ includes nothing of src/ or sim/")
  elseif(src_top STREQUAL "test-support" AND (dst_top STREQUAL "src" OR dst_top STREQUAL "sim"))
    set(why "test-support/ includes nothing of src/ or sim/")
  elseif(src_top STREQUAL "sim" AND dst_top STREQUAL "src")
    set(why "sim/ includes nothing of src/")
  elseif(src_top STREQUAL "src" AND dst_top STREQUAL "sim")
    set(why "src/ includes nothing of sim/")
  elseif(src_layer STREQUAL "src/common" AND dst_top STREQUAL "src" AND NOT dst_layer STREQUAL "src/common")
    set(why "src/common includes nothing else of src/")
  elseif(src_layer STREQUAL "src/localdb/records" AND dst_top STREQUAL "src"
         AND NOT dst_layer MATCHES "^src/(common|localdb/records)$")
    set(why "src/localdb/records includes only src/common of src/")
  elseif(src_layer STREQUAL "src/runtime" AND dst_top STREQUAL "src"
         AND NOT dst_layer MATCHES "^src/(runtime|common|localdb/records)$")
    set(why "src/runtime includes only src/common and src/localdb/records of src/")
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${ROOT}"
     "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp" "${ROOT}/platform/*.inc"
     "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/src/*.inc"
     "${ROOT}/sim/*.h" "${ROOT}/sim/*.cpp" "${ROOT}/test-support/*.h" "${ROOT}/test-support/*.cpp")
list(SORT files)

set(breaches 0)
foreach(f IN LISTS files)
  file(STRINGS "${ROOT}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" name "${line}")
    resolve("${f}" "${name}" to)
    if(to)
      breach("${f}" "${to}" why)
      if(why)
        message("${f}: includes \"${name}\" (${to}): ${why}")
        math(EXPR breaches "${breaches} + 1")
      endif()
    endif()
  endforeach()
endforeach()

if(breaches GREATER 0)
  file(REMOVE "${STAMP}")
  message(FATAL_ERROR "${breaches} include(s) break the layers' rules; see the Layout section of README.md")
endif()
file(TOUCH "${STAMP}")
