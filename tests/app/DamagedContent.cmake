# The game started on damaged content (--content DIR): a copy of the game's
# own content with one damage each. Every content error refuses to start with
# exit 1 and a line naming the file; a missing translation only warns.
set(_damaged ${CMAKE_BINARY_DIR}/test-output/app-damaged-content)
function(_damaged_copy name)
  file(REMOVE_RECURSE ${_damaged}/${name})
  file(COPY ${QUELMIRE_CONTENT_DIR}/ DESTINATION ${_damaged}/${name})
endfunction()

_damaged_copy(deep)
string(REPEAT "[" 100000 _open)
string(REPEAT "]" 100000 _close)
file(WRITE ${_damaged}/deep/loot/deep.json "${_open}${_close}")
_damaged_copy(fifo)
execute_process(COMMAND mkfifo ${_damaged}/fifo/loot/pipe.json)
_damaged_copy(loop)
file(CREATE_LINK b.json ${_damaged}/loop/loot/a.json SYMBOLIC)
file(CREATE_LINK a.json ${_damaged}/loop/loot/b.json SYMBOLIC)
_damaged_copy(many)
string(REPEAT "{\"type\": \"Nope\", \"name\": \"x\"}," 9999 _many)
file(WRITE ${_damaged}/many/loot/many.json "[${_many}{\"type\": \"Nope\", \"name\": \"x\"}]")
_damaged_copy(locale)
file(WRITE ${_damaged}/locale/locales/en/items.json "{\"coal\": ")
_damaged_copy(untranslated)
file(WRITE ${_damaged}/untranslated/locales/de/presentation.json "{}")

quelmire_app_tests(
  "damaged_content_nesting|--headless --frames 1 --content ${_damaged}/deep|1|loot/deep.json: is nested deeper than 32 levels|The game cannot start"
  "damaged_content_fifo|--headless --frames 1 --content ${_damaged}/fifo|1|loot/pipe.json: is a FIFO, not a content file"
  "damaged_content_symlink_loop|--headless --frames 1 --content ${_damaged}/loop|1|loot/a.json: is a symlink loop"
  "damaged_content_many_errors|--headless --frames 1 --content ${_damaged}/many|1|loot/many.json: [49]type: unknown type 'Nope'|... and 9950 more content errors left out"
  "damaged_content_locale|--headless --frames 1 --content ${_damaged}/locale|1|locales/en/items.json: not valid JSON"
  "untranslated_text_warns|--headless --frames 1 --content ${_damaged}/untranslated|0|locales/de/presentation.json lacks")
# The FIFO case must not hang on opening the pipe.
set_tests_properties(app.damaged_content_fifo PROPERTIES TIMEOUT 30)
