# Exit codes of the game executable. Included by tests/CMakeLists.txt; run in
# script mode (cmake -P) by each test to check the status and the output.
if(CMAKE_SCRIPT_MODE_FILE)
  separate_arguments(args UNIX_COMMAND "${ARGS}")
  execute_process(COMMAND "${EXE}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "${EXPECT_RC}")
    message(FATAL_ERROR "quelmire ${ARGS}: exit status ${rc}, expected ${EXPECT_RC}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  if(DEFINED EXPECT_TEXT)
    foreach(text IN LISTS EXPECT_TEXT)
      string(FIND "${out}${err}" "${text}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "quelmire ${ARGS}: output lacks '${text}'\nstdout:\n${out}\nstderr:\n${err}")
      endif()
    endforeach()
  endif()
  return()
endif()

set(_app_check ${CMAKE_CURRENT_LIST_FILE})
function(quelmire_app_test name args rc)
  add_test(NAME app.${name}
    COMMAND ${CMAKE_COMMAND} "-DEXE=$<TARGET_FILE:quelmire>" "-DARGS=${args}" "-DEXPECT_RC=${rc}"
            "-DEXPECT_TEXT=${ARGN}" -P ${_app_check})
endfunction()

# Content with one unknown type and one bad field value: both must be named.
set(_bad_content ${CMAKE_BINARY_DIR}/test-output/app-bad-content)
file(WRITE ${_bad_content}/Things/broken.json
  "[{\"type\": \"NoSuchAssetType\", \"name\": \"Ghost\"}]\n")
file(WRITE ${_bad_content}/Things/other.json
  "{\"type\": \"NoSuchAssetTypeEither\", \"name\": \"Other\"}\n")

quelmire_app_test(headless_frames "--headless --frames 120" 0)
quelmire_app_test(bad_frames "--frames x" 2 "usage: quelmire")
quelmire_app_test(negative_frames "--frames -3" 2 "usage: quelmire")
quelmire_app_test(missing_frames "--headless --frames" 2 "usage: quelmire")
quelmire_app_test(unknown_argument "--no-such-option" 2 "usage: quelmire")
quelmire_app_test(bad_content "--headless --frames 1 --content ${_bad_content}" 1
  "Things/broken.json: [0]type: unknown type 'NoSuchAssetType'"
  "Things/other.json: type: unknown type 'NoSuchAssetTypeEither'")
quelmire_app_test(missing_content "--headless --frames 1 --content ${_bad_content}/nowhere" 1
  "content folder not found")
