# Files the command line is pointed at are read without trusting them: a folder given as a picture
# is a clear error with status 2, and a project whose flat.png or a picture is a FIFO is inspected
# listed and shown in a played session's gallery without waiting on it. Called with -DQUORLITH=<program> -DPROJECT=<a project folder>
# -DWORK=<scratch folder>.
file(REMOVE_RECURSE "${WORK}")
set(drawings "${WORK}/home/Documents/drawings")
set(project "${drawings}/0A1B2C3D-0000-4000-8000-000000000001")
file(MAKE_DIRECTORY "${WORK}/a folder")

function(run expected_status expected_text)
  execute_process(COMMAND "${QUORLITH}" ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE got
                  TIMEOUT 60)
  string(FIND "${out}${err}" "${expected_text}" at)
  if(NOT got STREQUAL "${expected_status}" OR at EQUAL -1)
    message(FATAL_ERROR "quorlith ${ARGN}: exit ${got}, expected ${expected_status} with '${expected_text}'\n${out}${err}")
  endif()
endfunction()

run(2 "a folder, not a file" effects apply CISepiaTone "${WORK}/a folder" "${WORK}/out.png")

file(COPY "${PROJECT}/" DESTINATION "${project}")
file(GLOB pictures "${project}/*.png" "${project}/*.jpg" "${project}/title.txt")
foreach(picture ${pictures})
  file(REMOVE "${picture}")
  execute_process(COMMAND mkfifo "${picture}" RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "mkfifo ${picture} failed")
  endif()
endforeach()
run(0 "a FIFO, not a file" inspect "${project}")
run(0 "0A1B2C3D-0000-4000-8000-000000000001" list --home "${WORK}/home")
file(WRITE "${WORK}/gallery.jsonl" "{\"launch\": {}}\n{\"dump\": \"gallery\"}\n")
run(0 "\"title\": null" play "${WORK}/gallery.jsonl" --home "${WORK}/home" --stable-ids)
