# Headless frames to PNG: where screenshots may go and what a failed one does.
set(_shots ${CMAKE_BINARY_DIR}/test-output/app-screenshot)
file(MAKE_DIRECTORY ${_shots})
file(WRITE ${CMAKE_BINARY_DIR}/test-output/app-bad-script.txt "3 jump high\n")
file(WRITE ${CMAKE_BINARY_DIR}/test-output/app-script-shot-nowhere.txt "2 screenshot ${_shots}/nowhere/x.png\n")
quelmire_app_tests(
  "headless_screenshot|--headless --frames 3 --resolution 640x360 --screenshot ${_shots}/frame.png|0|Screenshot written to ${_shots}/frame.png"
  "no_display_runs_headless|--frames 2|0|running headless"
  # A screenshot that cannot be written (here: a folder sits at its path) fails the run.
  "screenshot_not_written|--headless --frames 1 --screenshot ${_shots}|1|Could not write the frame to ${_shots}"
  "bad_script|--headless --script ${CMAKE_BINARY_DIR}/test-output/app-bad-script.txt|2|line 1 is not understood: unknown command 'jump'"
  "missing_script|--headless --script ${CMAKE_BINARY_DIR}/test-output/no-such-script.txt|2|Cannot read the input script"
  "script_screenshot_into_missing_folder|--headless --frames 5 --script ${CMAKE_BINARY_DIR}/test-output/app-script-shot-nowhere.txt|2|line 1: the folder '${_shots}/nowhere' does not exist")
# Into a folder that does not exist: refused at start, and the folder stays absent.
set(QUELMIRE_APP_TEST_ABSENT ${_shots}/missing)
quelmire_app_test(screenshot_into_missing_folder "--headless --frames 1 --screenshot ${_shots}/missing/frame.png" 1
  "--screenshot ${_shots}/missing/frame.png: the folder '${_shots}/missing' does not exist")
unset(QUELMIRE_APP_TEST_ABSENT)
# Without a display configured, the game must say so and run headless.
set_property(TEST app.no_display_runs_headless APPEND PROPERTY ENVIRONMENT "DISPLAY=;WAYLAND_DISPLAY=;SDL_VIDEODRIVER=")
