# `quorlith list`: an empty app home lists nothing, a stored project lists with its size and title,
# a bad option says so with status 2. Called with -DQUORLITH=<program> -DPROJECT=<a project folder>
# -DWORK=<scratch folder>.
file(REMOVE_RECURSE "${WORK}")
set(drawings "${WORK}/home/Documents/drawings")
file(MAKE_DIRECTORY "${WORK}/empty")

function(run expected_status expected_text)
  execute_process(COMMAND "${QUORLITH}" list ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE got)
  string(FIND "${out}${err}" "${expected_text}" at)
  if(NOT got STREQUAL "${expected_status}" OR at EQUAL -1)
    message(FATAL_ERROR "quorlith list ${ARGN}: exit ${got}, expected ${expected_status} with '${expected_text}'\n${out}${err}")
  endif()
endfunction()

run(0 "\"projects\": []" --json --home "${WORK}/empty")
file(COPY "${PROJECT}/" DESTINATION "${drawings}/0A1B2C3D-0000-4000-8000-000000000001")
run(0 "0A1B2C3D-0000-4000-8000-000000000001" --home "${WORK}/home")
run(0 "Café Flyer" --json --home "${WORK}/home")
run(2 "--sideways" --sideways)
