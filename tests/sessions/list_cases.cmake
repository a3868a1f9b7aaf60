# `quorlith list`: an empty app home lists nothing, a stored project lists with its size and title,
# an interrupted save is settled only when no app runs for the home,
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

# A save that a crash cut short: the project folder lacks its layer list and the previous version
# waits under the backup name, marked as ours.
set(id 0A1B2C3D-0000-4000-8000-000000000001)
file(RENAME "${drawings}/${id}" "${drawings}/${id}_bak")
file(WRITE "${drawings}/${id}_bak/.quorlith-save-backup" "${id}")
file(WRITE "${drawings}/${id}/flat.png" "half written")

# While a window holds the app home, list only looks, says so, and leaves the save to the window.
find_program(FLOCK flock)
if(FLOCK)
  execute_process(COMMAND "${FLOCK}" "${WORK}/home/instance.lock" "${QUORLITH}" list --home "${WORK}/home"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE got)
  string(FIND "${err}" "listing without settling" said)
  if(NOT got EQUAL 0 OR said EQUAL -1 OR NOT EXISTS "${drawings}/${id}_bak/layers.txt")
    message(FATAL_ERROR "quorlith list beside a running app: exit ${got}, the backup must stay\n${out}${err}")
  endif()
else()
  message(STATUS "flock(1) is missing: the listing beside a running app is not checked")
endif()

# Alone, it settles the save first: the previous version is the project again.
run(0 "${id}" --home "${WORK}/home")
if(EXISTS "${drawings}/${id}_bak" OR NOT EXISTS "${drawings}/${id}/layers.txt")
  message(FATAL_ERROR "quorlith list did not settle the interrupted save")
endif()
