# SIGINT and SIGTERM on a headless run without --frames quit cleanly.
foreach(sig INT TERM)
  add_test(NAME app.quit_on_sig${sig}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/quit-signal-test.sh $<TARGET_FILE:quelmire> ${sig}
            ${CMAKE_BINARY_DIR}/test-output/quit-signal)
  set_tests_properties(app.quit_on_sig${sig} PROPERTIES TIMEOUT 60)
endforeach()
