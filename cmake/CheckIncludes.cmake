# cmake -DROOT=<project> -DSTAMP=<file> -P CheckIncludes.cmake
# The include rules of the layers. Arrows point down only:
#   platform/                 includes nothing of src/ or sim/
#   sim/                      includes nothing of src/ (an independent peer)
#   test-support/             includes nothing of src/ or sim/ (every test links it)
#   src/                      includes nothing of sim/
#   src/<folder>/             itself, platform/ and the folders its row of the
#                             folder table below allows; a folder without a row
#                             is refused, so a new folder gets its row first
#   src/<folder>/tests/, fuzz/  the folder's row plus src/host (they run against
#                             hostsim); src/localdb/tests also src/localdb/upload,
#                             src/options' also src/analytics
#   programs/, bench/         all of src/
#   tools/                    src/ up to src/app (ranks 1-6)
#   platform/chart/           platform/ base, gfx, window, controls, framework,
#                             display (its tests also print); of src/, only
#                             src/charts includes it
#   everywhere                project headers with quotes, never angle brackets
# Each quoted include is resolved as the compiler would: next to the including
# file, then from the project root, then from src/. A header generated into the
# build tree ("<folder>/TextIds.h", "generated/<folder>/...") counts as its
# folder's. Every breach is listed and the script fails; when there is none it
# touches STAMP.

cmake_minimum_required(VERSION 3.20)  # a script's policies: IN_LIST, empty list elements

if(NOT ROOT OR NOT STAMP)
  message(FATAL_ERROR "usage: cmake -DROOT=<project> -DSTAMP=<file> -P CheckIncludes.cmake")
endif()

# ---- The folder order of src/ -------------------------------------------------
# One row per folder: what of src/ it may include besides itself. Folders of
# one rank are peers and include neither the other; a row may be narrower than
# all below it, never wider. Rows of folders not made yet are reserved.
set(folder_rows
  "1:common:"
  "2:localdb/records:common"
  "3:runtime:common,localdb/records"
  "4:analytics:common,runtime"
  "5:localdb:common,localdb/records,runtime"
  "6:app:common,localdb/records,runtime,localdb"
  "6:localdb/upload:common,localdb/records,runtime,localdb"
  "7:ui:common,localdb/records,runtime"
  "8:printing:common,localdb/records,runtime,localdb,app,ui"
  "9:host:common,localdb/records,runtime,localdb,app,ui,printing,localdb/upload"
  "9:messages:common,localdb/records,runtime,localdb,app,ui,printing"
  "9:marketwatch:common,localdb/records,runtime,localdb,app,ui,printing"
  "10:ordertrade:common,localdb/records,runtime,localdb,app,ui,printing,host,messages"
  "11:orderentry:common,localdb/records,runtime,localdb,app,ui,printing,host,messages,marketwatch,ordertrade"
  "12:inquiry:common,localdb/records,runtime,localdb,app,ui,printing,host,messages,marketwatch,ordertrade,orderentry"
  "13:orderbook:common,localdb/records,runtime,localdb,app,ui,printing,host,messages,marketwatch,ordertrade,orderentry,inquiry"
  "14:trades:common,localdb/records,runtime,localdb,app,ui,printing,host,messages,marketwatch,ordertrade,orderentry,inquiry,orderbook"
  "15:depth:common,localdb/records,runtime,localdb,app,ui,printing,host,messages,marketwatch,ordertrade,orderentry,inquiry,orderbook,trades"
  "16:positions:common,localdb/records,runtime,localdb,app,ui,printing,host,messages,marketwatch,ordertrade,orderentry,inquiry,orderbook,trades,depth"
  "17:securities:common,localdb/records,runtime,localdb,app,ui,printing,host,messages,marketwatch,ordertrade,orderentry,inquiry,orderbook,trades,depth,positions"
  "18:spread:common,localdb/records,runtime,localdb,app,ui,printing,host,messages,marketwatch,ordertrade,orderentry,inquiry,orderbook,trades,depth,positions,securities"
  "19:posttrade:common,localdb/records,runtime,localdb,app,ui,printing,host,messages,ordertrade,orderentry"
  "19:offline:common,localdb/records,runtime,localdb,app,ui,printing,host,messages,marketwatch,ordertrade,orderentry,inquiry,orderbook,trades,depth,positions,securities,spread"
  "19:reports:common,localdb/records,runtime,localdb,app,ui,printing,host"
  "19:options:common,localdb/records,runtime,localdb,app,ui,marketwatch"
  "19:limits:common,localdb/records,runtime,localdb,app,ui,printing,host,messages,marketwatch,ordertrade,orderentry,inquiry,orderbook,trades,depth,positions,securities,spread"
  "19:themes:common,localdb/records,runtime,app,ui,marketwatch"
  "19:charts:common,localdb/records,runtime,localdb,app,ui,printing,host,securities"
  "19:backup:common,localdb/records,runtime,localdb,app,ui"
  "19:installer:common,runtime")
# What tools/ may include of src/: up to src/app.
set(tools_row common localdb/records runtime analytics localdb app localdb/upload)
# What the chart kit may include of platform/ (its tests may add print); of
# src/, only src/charts includes the kit.
set(chart_row base gfx window controls framework display chart)

set(known_folders "")
foreach(row IN LISTS folder_rows)
  string(REPLACE ":" ";" parts "${row}")
  list(GET parts 1 folder)
  list(LENGTH parts n)
  set(allowed "")
  if(n GREATER 2)
    list(GET parts 2 allowed)
    string(REPLACE "," ";" allowed "${allowed}")
  endif()
  string(REPLACE "/" "_" key "${folder}")
  set(row_${key} "${allowed}")
  list(APPEND known_folders "${folder}")
endforeach()

# The folder of src/ a path below src/ lies in: the two-level folders first.
function(src_folder_of rest out)
  if(rest MATCHES "^(localdb/records|localdb/upload)(/|$)")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(rest MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# For a path below the project root: its top folder ("src", "platform" ...),
# its src/ folder when it is in src/, and whether it lies in a tests/ or
# fuzz/ folder of that src/ folder.
function(place_of path top_out folder_out test_out)
  string(REGEX MATCH "^[^/]+" top "${path}")
  set(folder "")
  set(test FALSE)
  if(top STREQUAL "src")
    string(REGEX REPLACE "^src/" "" rest "${path}")
    src_folder_of("${rest}" folder)
    string(LENGTH "${folder}/" skip)
    string(SUBSTRING "${rest}" ${skip} -1 inner)
    if(inner MATCHES "^(tests|fuzz)/")
      set(test TRUE)
    endif()
  endif()
  set(${top_out} "${top}" PARENT_SCOPE)
  set(${folder_out} "${folder}" PARENT_SCOPE)
  set(${test_out} ${test} PARENT_SCOPE)
endfunction()

# Where the include "name" of the file "from" lands, relative to ROOT; empty
# when it is not a file of the project (the standard library, a system
# header). Angle-bracket includes are not looked for next to the file.
function(resolve from name quoted out)
  get_filename_component(dir "${from}" DIRECTORY)
  set(found "")
  if(quoted AND EXISTS "${ROOT}/${dir}/${name}")
    set(found "${dir}/${name}")
  elseif(EXISTS "${ROOT}/${name}" AND NOT IS_DIRECTORY "${ROOT}/${name}")
    set(found "${name}")
  elseif(EXISTS "${ROOT}/src/${name}" AND NOT IS_DIRECTORY "${ROOT}/src/${name}")
    set(found "src/${name}")
  elseif(name MATCHES "^generated/(.+)$")
    # A header the build writes for a folder: that folder's.
    set(found "src/${CMAKE_MATCH_1}")
  elseif(name MATCHES "^([^/]+)/")
    # Not in the source tree but named by a folder of src/: generated for it.
    src_folder_of("${name}" folder)
    if(folder AND (folder IN_LIST known_folders OR IS_DIRECTORY "${ROOT}/src/${folder}"))
      set(found "src/${name}")
    endif()
  endif()
  if(found)
    cmake_path(NORMAL_PATH found)
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The list "a, b, c" of a row, for the messages.
function(row_text allowed out)
  if(allowed)
    string(REPLACE ";" ", " text "${allowed}")
  else()
    set(text "nothing")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The rule "from" breaks by including "to", or empty.
function(breach from to out)
  place_of("${from}" src_top src_folder src_test)
  place_of("${to}" dst_top dst_folder dst_test)
  set(why "")
  if(src_top STREQUAL "platform" AND (dst_top STREQUAL "src" OR dst_top STREQUAL "sim"))
    set(why "platform/ includes nothing of src/ or sim/")
  elseif(from MATCHES "^platform/chart/" AND to MATCHES "^platform/([^/]+)/")
    set(part "${CMAKE_MATCH_1}")
    set(allowed ${chart_row})
    if(from MATCHES "^platform/chart/tests/")
      list(APPEND allowed print)
    endif()
    if(NOT part IN_LIST allowed)
      set(why "platform/chart may include only platform/base, gfx, window, controls, framework and display (its tests also print)")
    endif()
  elseif(src_top STREQUAL "src" AND to MATCHES "^platform/chart/" AND NOT src_folder STREQUAL "charts")
    set(why "of src/, only src/charts includes platform/chart")
  elseif(src_top STREQUAL "test-support" AND (dst_top STREQUAL "src" OR dst_top STREQUAL "sim"))
    set(why "test-support/ includes nothing of src/ or sim/")
  elseif(src_top STREQUAL "sim" AND dst_top STREQUAL "src")
    set(why "sim/ includes nothing of src/")
  elseif(src_top STREQUAL "src" AND dst_top STREQUAL "sim")
    set(why "src/ includes nothing of sim/")
  elseif(src_top STREQUAL "tools" AND dst_top STREQUAL "src" AND NOT dst_folder IN_LIST tools_row)
    row_text("${tools_row}" text)
    set(why "tools/ may include only ${text} of src/ (up to src/app)")
  elseif(src_top STREQUAL "src" AND src_folder IN_LIST known_folders AND dst_top STREQUAL "src"
         AND NOT dst_folder STREQUAL src_folder)
    string(REPLACE "/" "_" key "${src_folder}")
    set(allowed ${row_${key}})
    if(src_test)
      list(APPEND allowed host)
      if(src_folder STREQUAL "localdb")
        list(APPEND allowed localdb/upload)
      elseif(src_folder STREQUAL "options")
        # To install the pricing library the options price through.
        list(APPEND allowed analytics)
      endif()
    endif()
    if(NOT dst_folder IN_LIST allowed)
      row_text("${allowed}" text)
      if(src_test)
        set(why "the tests of src/${src_folder} may include only ${text} of src/ (its row and src/host)")
      else()
        set(why "src/${src_folder} may include only ${text} of src/ (its row of the folder table)")
      endif()
    endif()
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${ROOT}"
     "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp" "${ROOT}/platform/*.inc"
     "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/src/*.inc"
     "${ROOT}/sim/*.h" "${ROOT}/sim/*.cpp" "${ROOT}/test-support/*.h" "${ROOT}/test-support/*.cpp"
     "${ROOT}/programs/*.h" "${ROOT}/programs/*.cpp" "${ROOT}/programs/*.inc"
     "${ROOT}/bench/*.h" "${ROOT}/bench/*.cpp" "${ROOT}/bench/*.inc"
     "${ROOT}/tools/*.h" "${ROOT}/tools/*.cpp" "${ROOT}/tools/*.inc")
list(SORT files)

set(breaches 0)
set(rowless "")
foreach(f IN LISTS files)
  place_of("${f}" top folder test)
  if(top STREQUAL "src" AND NOT folder IN_LIST known_folders)
    if(NOT folder IN_LIST rowless)
      message("${f}: src/${folder} has no row in the folder table of cmake/CheckIncludes.cmake: a new folder gets its row first")
      list(APPEND rowless "${folder}")
      math(EXPR breaches "${breaches} + 1")
    endif()
  endif()
  file(STRINGS "${ROOT}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">].*$" "\\1;\\2" parsed "${line}")
    list(GET parsed 0 mark)
    list(GET parsed 1 name)
    if(mark STREQUAL "<")
      set(shown "<${name}>")
    else()
      set(shown "\"${name}\"")
    endif()
    if(mark STREQUAL "\"")
      resolve("${f}" "${name}" TRUE to)
      if(to)
        breach("${f}" "${to}" why)
      endif()
    else()
      resolve("${f}" "${name}" FALSE to)
      set(why "")
      if(to)
        set(why "a project header is included with quotes, never with angle brackets")
      endif()
    endif()
    if(to AND why)
      message("${f}: includes ${shown} (${to}): ${why}")
      math(EXPR breaches "${breaches} + 1")
    endif()
  endforeach()
endforeach()

if(breaches GREATER 0)
  file(REMOVE "${STAMP}")
  message(FATAL_ERROR "${breaches} breach(es) of the layers' include rules; see the Layout section of README.md")
endif()
file(TOUCH "${STAMP}")
