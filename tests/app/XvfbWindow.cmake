# The game in a real window under Xvfb (skipped when Xvfb is missing).
add_test(NAME app.window_under_xvfb
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb-window-test.sh $<TARGET_FILE:quelmire> ${QUELMIRE_CONTENT_DIR}
          ${CMAKE_BINARY_DIR}/test-output/xvfb-window)
set_tests_properties(app.window_under_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
set_property(TEST app.window_under_xvfb APPEND PROPERTY ENVIRONMENT "QUELMIRE_DATA_DIR=${CMAKE_BINARY_DIR}/test-output/app-data/window_under_xvfb")
set_property(TEST app.window_under_xvfb APPEND PROPERTY RESOURCE_LOCK xvfb)
