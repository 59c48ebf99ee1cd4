# Runs Zandrel headless with an input script in a fresh WORK_DIR (its working directory, and
# <WORK_DIR>/Saved as the saved dir), checks the exit code and, optionally, the error output;
# then includes CHECK, which reads the files the run wrote with the helpers below.
#
#   cmake -DZANDREL=<binary> -DSCRIPT=<script> -DWORK_DIR=<dir> [-DCHECK=<file>]
#         [-DEXPECT_EXIT=<code>] [-DEXPECT_STDERR=<regex>] -P RunScript.cmake

foreach(var ZANDREL SCRIPT WORK_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "RunScript.cmake: -D${var}= is required")
  endif()
endforeach()
if(NOT DEFINED EXPECT_EXIT OR EXPECT_EXIT STREQUAL "")
  set(EXPECT_EXIT 0)
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/Saved")

execute_process(
  COMMAND "${ZANDREL}" -nullrhi -fixedstep=60 "-saveddir=${WORK_DIR}/Saved" "-inputscript=${SCRIPT}"
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE run_stdout
  ERROR_VARIABLE run_stderr
  TIMEOUT 240)

if(NOT exit_code STREQUAL "${EXPECT_EXIT}")
  message(FATAL_ERROR "Zandrel exited with '${exit_code}', expected ${EXPECT_EXIT}\n"
                      "--- stdout\n${run_stdout}\n--- stderr\n${run_stderr}")
endif()
if(EXPECT_STDERR AND NOT run_stderr MATCHES "${EXPECT_STDERR}")
  message(FATAL_ERROR "Zandrel's error output does not match '${EXPECT_STDERR}':\n${run_stderr}")
endif()

# zd_read_json(<out-var> <file>): the file's contents; fails when it is missing.
function(zd_read_json out file)
  if(NOT EXISTS "${WORK_DIR}/${file}")
    message(FATAL_ERROR "the run did not write ${file}\n--- stderr\n${run_stderr}")
  endif()
  file(READ "${WORK_DIR}/${file}" contents)
  set(${out} "${contents}" PARENT_SCOPE)
endfunction()

# zd_expect_json(<json> <expected> <member>...): the member's value equals expected.
function(zd_expect_json json expected)
  string(JSON value ERROR_VARIABLE error GET "${json}" ${ARGN})
  if(error)
    message(FATAL_ERROR "${ARGN}: ${error}")
  endif()
  if(NOT value STREQUAL "${expected}")
    message(FATAL_ERROR "${ARGN} is '${value}', expected '${expected}'")
  endif()
endfunction()

# zd_expect_between(<json> <low> <high> <member>...): a number from low to high (if() compares
# numbers as doubles).
function(zd_expect_between json low high)
  string(JSON value ERROR_VARIABLE error GET "${json}" ${ARGN})
  if(error)
    message(FATAL_ERROR "${ARGN}: ${error}")
  endif()
  if(NOT value GREATER_EQUAL low OR NOT value LESS_EQUAL high)
    message(FATAL_ERROR "${ARGN} is '${value}', expected ${low} to ${high}")
  endif()
endfunction()

if(CHECK)
  include("${CHECK}")
endif()
message(STATUS "Zandrel ran ${SCRIPT} as expected")
