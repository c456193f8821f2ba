# Rebinding through the real window under Xvfb (skipped when Xvfb is missing).
add_test(NAME app.rebind_under_xvfb
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb-rebind-test.sh $<TARGET_FILE:quelmire> ${QUELMIRE_CONTENT_DIR}
          ${CMAKE_BINARY_DIR}/test-output/xvfb-rebind)
set_tests_properties(app.rebind_under_xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1200 RESOURCE_LOCK xvfb)
