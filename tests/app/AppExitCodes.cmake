# Exit codes and messages of the game executable. Included by
# tests/CMakeLists.txt; run in script mode (cmake -P) by each test to check
# the status, the output and, with EXPECT_ABSENT, a path the run must not create.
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
  if(DEFINED EXPECT_ABSENT AND NOT EXPECT_ABSENT STREQUAL "" AND EXISTS "${EXPECT_ABSENT}")
    message(FATAL_ERROR "quelmire ${ARGS}: created ${EXPECT_ABSENT}")
  endif()
  return()
endif()

set(_app_check ${CMAKE_CURRENT_LIST_FILE})
# quelmire_app_test(NAME ARGS RC [TEXT...]): every TEXT must appear in the output.
function(quelmire_app_test name args rc)
  add_test(NAME app.${name}
    COMMAND ${CMAKE_COMMAND} "-DEXE=$<TARGET_FILE:quelmire>" "-DARGS=${args}" "-DEXPECT_RC=${rc}"
            "-DEXPECT_TEXT=${ARGN}" "-DEXPECT_ABSENT=${QUELMIRE_APP_TEST_ABSENT}" -P ${_app_check})
  # The game saves on scene loads: each run gets its own fresh data folder.
  set(_data ${CMAKE_BINARY_DIR}/test-output/app-data/${name})
  file(REMOVE_RECURSE ${_data})
  set_property(TEST app.${name} APPEND PROPERTY ENVIRONMENT "QUELMIRE_DATA_DIR=${_data}")
endfunction()
# Rows "name|args|rc|text[|text...]" through quelmire_app_test.
function(quelmire_app_tests)
  foreach(row IN LISTS ARGN)
    string(REPLACE "|" ";" parts "${row}")
    list(POP_FRONT parts name args rc)
    quelmire_app_test(${name} "${args}" ${rc} ${parts})
  endforeach()
endfunction()

set(_out ${CMAKE_BINARY_DIR}/test-output)
# Content with one unknown type and one bad field value: both must be named.
set(_bad_content ${_out}/app-bad-content)
file(WRITE ${_bad_content}/Things/broken.json
  "[{\"type\": \"NoSuchAssetType\", \"name\": \"Ghost\"}]\n")
file(WRITE ${_bad_content}/Things/other.json
  "{\"type\": \"NoSuchAssetTypeEither\", \"name\": \"Other\"}\n")

# The command line: help and version, and every bad argument names itself and
# why, then shows the usage and exits 2.
quelmire_app_tests(
  "headless_frames|--headless --frames 120|0"
  "help|--help|0|usage: quelmire|--frames N|--screenshot FILE|-h, --help"
  "help_short|--headless -h|0|usage: quelmire"
  "help_stops_before_running|--help --frames x|0|usage: quelmire"
  "version|--version|0|quelmire ${PROJECT_VERSION}"
  "bad_frames|--frames abc|2|--frames: expected a whole number, got 'abc'|usage: quelmire"
  "negative_frames|--frames -3|2|--frames: expected a whole number, got '-3'|usage: quelmire"
  "frames_with_trailing_text|--frames 12x|2|--frames: expected a whole number, got '12x'"
  "missing_frames|--headless --frames|2|--frames: expected N after it|usage: quelmire"
  "unknown_argument|--no-such-option|2|--no-such-option: unknown option|usage: quelmire"
  "stray_word|--headless frames|2|frames: unknown option"
  "screenshot_takes_no_option|--screenshot --headless|2|--screenshot: expected FILE, got the option '--headless'"
  "content_takes_no_option|--content --frames 1|2|--content: expected DIR, got the option '--frames'"
  "script_takes_no_option|--script --headless|2|--script: expected FILE, got the option '--headless'"
  "bad_resolution|--resolution 640by360|2|--resolution: expected WIDTHxHEIGHT|got '640by360'"
  "tiny_resolution|--resolution 10x10|2|--resolution: expected WIDTHxHEIGHT"
  "missing_screenshot_path|--headless --screenshot|2|--screenshot: expected FILE after it")

# Content errors refuse to start, naming file and field.
quelmire_app_tests(
  "bad_content|--headless --frames 1 --content ${_bad_content}|1|Things/broken.json: [0]type: unknown type 'NoSuchAssetType'|Things/other.json: type: unknown type 'NoSuchAssetTypeEither'"
  "missing_content|--headless --frames 1 --content ${_bad_content}/nowhere|1|content folder not found")

# A data folder that cannot be made is reported once at start; play goes on.
set(_no_folder ${_out}/app-data-not-a-folder)
file(WRITE ${_no_folder} "a file where the data folder's parent should be\n")
quelmire_app_test(data_folder_unusable "--headless --frames 5" 0
  "The data folder ${_no_folder}/Quelmire cannot be used" "the game runs without saving")
set_tests_properties(app.data_folder_unusable PROPERTIES ENVIRONMENT "QUELMIRE_DATA_DIR=${_no_folder}/Quelmire")
