# Runs `quorlith demo` in a fresh app home and checks that it names a saved project whose
# flattened picture exists. Called by CTest with -DQUORLITH=<program> -DWORK=<scratch folder>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${QUORLITH}" demo --home "${WORK}/home"
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "quorlith demo exited with ${status}:\n${output}\n${errors}")
endif()
string(REGEX MATCH "Its flat picture: +([^\n]+)" found "${output}")
if(NOT found OR NOT EXISTS "${CMAKE_MATCH_1}")
  message(FATAL_ERROR "quorlith demo did not name an existing flat.png:\n${output}")
endif()
