# The whole game headless: boot → title → intro → camp → cave → three exits
# → the countdown's game over → camp, on a fresh data folder and a content
# copy whose floors 1-3 are lever floors. Run twice with one seed: the floors
# must repeat. Then the next start enters the run's score in the high scores.
# In script mode (cmake -P) it does the runs and the checks.
if(CMAKE_SCRIPT_MODE_FILE)
  include(${CMAKE_CURRENT_LIST_DIR}/HeadlessRun.cmake)
  file(REMOVE_RECURSE ${OUT})
  file(MAKE_DIRECTORY ${OUT})
  file(COPY ${CONTENT}/ DESTINATION ${OUT}/content)
  set(loop_file ${OUT}/content/flow/FloorLoop.json)
  file(READ ${loop_file} loop)
  foreach(floor RANGE 0 2)
    string(JSON loop SET "${loop}" 0 typeSettings ${floor} list
           "[{\"settings\": \"GenerationSettings Lever\", \"variant\": \"Lever\", \"weight\": 1}]")
  endforeach()
  # No tutorial room: the script walks to levers and exits.
  string(JSON loop REMOVE "${loop}" 0 tutorialRoom)
  # A countdown long enough to walk three floors (about a minute), so the
  # run ends soon after the third exit.
  string(JSON loop SET "${loop}" 0 maxTime 90)
  string(JSON loop SET "${loop}" 0 newFloorTime 1)
  file(WRITE ${loop_file} "${loop}")
  # The tutorial's way into the cave first, then the run.
  file(READ ${TUTORIAL} tutorial)
  file(READ ${SCRIPT} run)
  file(WRITE ${OUT}/full-run.script "${tutorial}${run}")

  foreach(run first second)
    set(data ${OUT}/data-${run})
    quelmire_headless_run("${run} run: " ${data} ${OUT}/${run}.log "Boot;Title;IntroVoid;IntroOffice;Camp;Cave;Camp" log
                          --seed 7 --frames 12000 --content ${OUT}/content --script ${OUT}/full-run.script)
    string(REGEX MATCHALL "Floor [0-9]+: [^\n]*seed -?[0-9]+" floors_${run} "${log}")
    list(LENGTH floors_${run} count)
    if(NOT count EQUAL 4)
      message(FATAL_ERROR "${run} run: ${count} floors generated, expected 4; log in ${OUT}/${run}.log")
    endif()
    file(READ ${data}/Saves/SaveData.json save)
    string(JSON intro GET "${save}" storyStates hasSeenIntro value)
    string(JSON furthest GET "${save}" furthestFloors Default)
    string(JSON total GET "${save}" achievementDatabase additionalData totalFloorCount value)
    if(NOT intro STREQUAL "ON" OR NOT furthest EQUAL 4 OR NOT total EQUAL 3)
      message(FATAL_ERROR "${run} run's save: hasSeenIntro ${intro}, furthestFloors Default ${furthest}, "
                          "totalFloorCount ${total}; expected true, 4 and 3")
    endif()
  endforeach()
  if(NOT floors_first STREQUAL floors_second)
    message(FATAL_ERROR "one seed gave different floors:\n${floors_first}\n${floors_second}")
  endif()

  # The next start: the run's score, the floor it reached, enters the table.
  set(data ${OUT}/data-first)
  quelmire_headless_run("high scores: " ${data} ${OUT}/scores.log "Boot;Title" log
                        --seed 7 --frames 2000 --content ${OUT}/content --script ${HIGH_SCORES})
  file(READ ${data}/prefs.json prefs)
  string(JSON table GET "${prefs}" HighScores)
  string(JSON name GET "${table}" highscoresSerialized 0 name)
  string(JSON score GET "${table}" highscoresSerialized 0 score)
  string(JSON kept ERROR_VARIABLE missing GET "${prefs}" RunScore)
  if(NOT name STREQUAL "Player" OR NOT score EQUAL 4 OR missing STREQUAL "NOTFOUND")
    message(FATAL_ERROR "high scores: best entry '${name}' ${score}, run score still kept: '${kept}'; "
                        "expected Player with 4 and no kept score; log in ${OUT}/scores.log")
  endif()
  return()
endif()

add_test(NAME app.full_run
  COMMAND ${CMAKE_COMMAND} "-DEXE=$<TARGET_FILE:quelmire>" "-DCONTENT=${QUELMIRE_CONTENT_DIR}"
          "-DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/full-run.script"
          "-DTUTORIAL=${CMAKE_CURRENT_LIST_DIR}/tutorial.script" "-DHIGH_SCORES=${CMAKE_CURRENT_LIST_DIR}/high-score.script"
          "-DOUT=${CMAKE_BINARY_DIR}/test-output/full-run"
          -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(app.full_run PROPERTIES TIMEOUT 900)
