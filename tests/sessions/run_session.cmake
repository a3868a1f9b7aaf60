# Plays one session script and compares what it printed with the expected file next to it.
# Called by CTest with -DQUORLITH=<program> -DSCRIPT=<script.jsonl> -DWORK=<scratch folder>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/home")
# A folder NAME.home next to the script is the app home the script starts in (files a person left
# there before launching the app).
get_filename_component(script_folder "${SCRIPT}" DIRECTORY)
get_filename_component(script_name "${SCRIPT}" NAME_WE)
if(IS_DIRECTORY "${script_folder}/${script_name}.home")
  file(COPY "${script_folder}/${script_name}.home/" DESTINATION "${WORK}/home")
endif()
# A file NAME.project holds a fixture project's folder (under tests/fixtures) and the identifier
# it is stored under, for scripts that open a project made by other means than this app.
if(EXISTS "${script_folder}/${script_name}.project")
  file(STRINGS "${script_folder}/${script_name}.project" project_line LIMIT_COUNT 1)
  separate_arguments(project_parts UNIX_COMMAND "${project_line}")
  list(GET project_parts 0 fixture)
  list(GET project_parts 1 project_id)
  file(COPY "${script_folder}/../fixtures/${fixture}/" DESTINATION "${WORK}/home/Documents/drawings/${project_id}")
endif()
# A file NAME.resources makes the resources folder the script plays with: each line names a
# fixture picture (under tests/fixtures) and the resource name it stands in for, so scripts that
# pick catalogue pictures do not depend on the artwork the build generates.
if(EXISTS "${script_folder}/${script_name}.resources")
  file(STRINGS "${script_folder}/${script_name}.resources" resource_lines)
  file(MAKE_DIRECTORY "${WORK}/resources")
  foreach(resource_line ${resource_lines})
    separate_arguments(resource_parts UNIX_COMMAND "${resource_line}")
    list(GET resource_parts 0 fixture)
    list(GET resource_parts 1 resource_name)
    file(COPY_FILE "${script_folder}/../fixtures/${fixture}" "${WORK}/resources/${resource_name}")
  endforeach()
  set(ENV{QUORLITH_RESOURCES} "${WORK}/resources")
endif()
# The scripts' own configuration, whatever the user has in theirs.
set(ENV{QUORLITH_CONFIG} "${script_folder}/session.conf")
execute_process(
  COMMAND "${QUORLITH}" play "${SCRIPT}" --home "${WORK}/home" --stable-ids
  WORKING_DIRECTORY "${WORK}"
  OUTPUT_VARIABLE actual_output
  ERROR_VARIABLE actual_error
  RESULT_VARIABLE status)

get_filename_component(folder "${SCRIPT}" DIRECTORY)
get_filename_component(name "${SCRIPT}" NAME_WE)
set(expected_output_file "${folder}/${name}.expected.json")
set(expected_error_file "${folder}/${name}.expected-error.txt")
# The script's own path in error messages depends on where the tree is; it is written as SCRIPT.
string(REPLACE "${SCRIPT}" "SCRIPT" actual_error "${actual_error}")

if(DEFINED ENV{QUORLITH_UPDATE_SESSIONS})
  if(EXISTS "${expected_error_file}")
    string(REGEX MATCH "SCRIPT:[^\n]*\n" script_error "${actual_error}")
    file(WRITE "${expected_error_file}" "${script_error}")
  else()
    file(WRITE "${expected_output_file}" "${actual_output}")
  endif()
  message(STATUS "updated the expected output of ${name}")
  return()
endif()

if(EXISTS "${expected_error_file}")
  file(READ "${expected_error_file}" expected_error)
  # Qt may add notes of its own to standard error; the expected text must be in it.
  string(FIND "${actual_error}" "${expected_error}" found)
  if(NOT status EQUAL 2 OR found EQUAL -1)
    message(FATAL_ERROR "${name}: expected exit status 2 and the error\n${expected_error}\n"
                        "got exit status ${status} and\n${actual_error}")
  endif()
  return()
endif()

file(WRITE "${WORK}/actual.json" "${actual_output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${name}: quorlith play exited with ${status}:\n${actual_error}")
endif()
file(READ "${expected_output_file}" expected_output)
if(NOT actual_output STREQUAL expected_output)
  message(FATAL_ERROR "${name}: the dumps differ from ${expected_output_file}\n"
                      "compare with: diff ${expected_output_file} ${WORK}/actual.json")
endif()
