# For the end-to-end runs in script mode: plays ${EXE} headless with its data
# folder at DATA and the further ARGN arguments, writes the log to LOG and its
# text into the variable OUT_LOG, and fails on a bad exit status, a logged
# error or scenes loaded in another order than EXPECTED. LABEL starts each
# failure message.
function(quelmire_headless_run LABEL DATA LOG EXPECTED OUT_LOG)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QUELMIRE_DATA_DIR=${DATA} ${EXE} --headless ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
  set(log "${out}${err}")
  file(WRITE ${LOG} "${log}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${LABEL}exit status ${rc}; log in ${LOG}")
  endif()
  string(FIND "${log}" "[error]" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${LABEL}the run logged an error; log in ${LOG}")
  endif()
  string(REGEX MATCHALL "Scene loaded: [A-Za-z]+" scenes "${log}")
  string(REPLACE "Scene loaded: " "" scenes "${scenes}")
  if(NOT scenes STREQUAL "${EXPECTED}")
    message(FATAL_ERROR "${LABEL}scenes ${scenes}, expected ${EXPECTED}; log in ${LOG}")
  endif()
  set(${OUT_LOG} "${log}" PARENT_SCOPE)
endfunction()
