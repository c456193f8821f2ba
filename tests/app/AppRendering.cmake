# Headless frames to PNG and the new window options' argument checks.
set(_app_check ${CMAKE_CURRENT_LIST_DIR}/AppExitCodes.cmake)
set(_shot ${CMAKE_BINARY_DIR}/test-output/app-screenshot/frame.png)
file(WRITE ${CMAKE_BINARY_DIR}/test-output/app-bad-script.txt "3 jump high\n")
foreach(case
    "headless_screenshot|--headless --frames 3 --resolution 640x360 --screenshot ${_shot}|0|Screenshot written to ${_shot}"
    "no_display_runs_headless|--frames 2|0|running headless"
    "bad_resolution|--resolution 640by360|2|usage: quelmire"
    "tiny_resolution|--resolution 10x10|2|usage: quelmire"
    "missing_screenshot_path|--headless --screenshot|2|usage: quelmire"
    "bad_script|--headless --script ${CMAKE_BINARY_DIR}/test-output/app-bad-script.txt|2|is not understood"
    "missing_script|--headless --script ${CMAKE_BINARY_DIR}/test-output/no-such-script.txt|2|Cannot read the input script")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 args)
  list(GET parts 2 rc)
  list(GET parts 3 text)
  add_test(NAME app.${name}
    COMMAND ${CMAKE_COMMAND} "-DEXE=$<TARGET_FILE:quelmire>" "-DARGS=${args}" "-DEXPECT_RC=${rc}" "-DEXPECT_TEXT=${text}"
            -P ${_app_check})
endforeach()
# Without a display configured, the game must say so and run headless.
set_tests_properties(app.no_display_runs_headless PROPERTIES ENVIRONMENT "DISPLAY=;WAYLAND_DISPLAY=;SDL_VIDEODRIVER=")
