# cmake -DROOT=<project> -DWORK=<folder> -P CheckIncludesTest.cmake
# The include check on a copy of the project's sources: the copy as it is
# passes; with one include planted for each rule (and a few that the rules
# allow) it fails, naming each planted breach with its rule and no other.
cmake_minimum_required(VERSION 3.20)

if(NOT ROOT OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DROOT=<project> -DWORK=<folder> -P CheckIncludesTest.cmake")
endif()

set(tree ${WORK}/tree)
file(REMOVE_RECURSE ${WORK})
foreach(dir platform src sim test-support programs bench tools)
  if(EXISTS ${ROOT}/${dir})
    file(COPY ${ROOT}/${dir} DESTINATION ${tree}
         FILES_MATCHING PATTERN "*.h" PATTERN "*.cpp" PATTERN "*.inc")
  endif()
endforeach()

function(run_check out_rc out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DSTAMP=${WORK}/stamp -P ${ROOT}/cmake/CheckIncludes.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures 0)
macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# ---- The copy as it is --------------------------------------------------------
run_check(rc text)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/stamp)
  fail("the clean copy was refused:\n${text}")
endif()

# ---- One planted include per rule -------------------------------------------------
# file | include line | the words of the rule the check must give
set(refused
  "src/ui/PlantedShell.cpp|#include \"app/CAppSession.h\"|src/ui may include only common, localdb/records, runtime of src/"
  "src/localdb/PlantedShell.cpp|#include \"app/CAppSession.h\"|src/localdb may include only common, localdb/records, runtime of src/"
  "src/marketwatch/PlantedPeer.cpp|#include \"messages/CFOMessage.h\"|src/marketwatch may include only"
  "src/host/PlantedUpward.cpp|#include \"ordertrade/CKillSwitch.h\"|src/host may include only"
  "src/nowhere/Planted.cpp|#include \"common/WindowKinds.h\"|src/nowhere has no row in the folder table"
  "src/ui/tests/PlantedShellTest.cpp|#include \"app/CAppSession.h\"|the tests of src/ui may include only common, localdb/records, runtime, host of src/"
  "src/runtime/PlantedAngle.cpp|#include <runtime/CUtility.h>|a project header is included with quotes, never with angle brackets"
  "src/ui/PlantedGenerated.cpp|#include \"marketwatch/TextIds.h\"|src/ui may include only"
  "platform/chart/PlantedPrint.cpp|#include \"platform/print/PrinterDC.h\"|platform/chart may include only platform/base"
  "src/ui/PlantedChart.cpp|#include \"platform/chart/Figure.h\"|of src/, only src/charts includes platform/chart")
# Allowed: a test against hostsim, the upload folder in the database's tests,
# generated headers of the folder itself and of the folders below, a shared
# header that is not written yet, the print layer in the chart kit's tests.
set(allowed
  "src/ui/tests/PlantedHostTest.cpp|#include \"host/CBroadcast.h\""
  "src/localdb/tests/PlantedUploadTest.cpp|#include \"localdb/upload/CUploadLDB.h\""
  "src/orderentry/PlantedGenerated.cpp|#include \"TextIds.h\"\n#include \"orderentry/TextIds.h\"\n#include \"generated/marketwatch/TextIds.h\"\n#include \"common/HostMessage.h\""
  "tools/PlantedTool.cpp|#include \"app/CAppSession.h\""
  "programs/PlantedProgram.cpp|#include \"marketwatch/CMarketWatch.h\""
  "platform/chart/tests/PlantedPrintTest.cpp|#include \"platform/print/PrinterDC.h\"")
foreach(plant IN LISTS refused allowed)
  string(REPLACE "|" ";" parts "${plant}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  string(REPLACE "\\n" "\n" line "${line}")
  file(WRITE ${tree}/${file} "${line}\n")
endforeach()

run_check(rc text)
if(rc EQUAL 0)
  fail("the planted includes were not refused:\n${text}")
endif()
foreach(plant IN LISTS refused)
  string(REPLACE "|" ";" parts "${plant}")
  list(GET parts 0 file)
  list(GET parts 2 rule)
  string(FIND "${text}" "${file}: " at)
  if(at EQUAL -1)
    fail("${file} was not refused:\n${text}")
    continue()
  endif()
  string(SUBSTRING "${text}" ${at} -1 from)
  string(FIND "${from}" "\n" end)
  string(SUBSTRING "${from}" 0 ${end} reported)
  string(FIND "${reported}" "${rule}" named)
  if(named EQUAL -1)
    fail("${file} was refused without the rule \"${rule}\": ${reported}")
  endif()
endforeach()
list(LENGTH refused expected)
string(FIND "${text}" "${expected} breach(es) of the layers' include rules" counted)
if(counted EQUAL -1)
  fail("expected exactly ${expected} breaches (the allowed plants refused?):\n${text}")
endif()

file(REMOVE_RECURSE ${WORK})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) of the include rules failed")
endif()
