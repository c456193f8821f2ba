# A new game told through: the title, the intro played through, the camp's
# tutorial (the starting key forged), the portal sign, the Default cave
# unlocked with the key and played. Checked: the scene order, a log without
# errors, and the story flags and the unlocked cave in the save the cave's
# load writes. In script mode (cmake -P) it does the run and the checks.
if(CMAKE_SCRIPT_MODE_FILE)
  include(${CMAKE_CURRENT_LIST_DIR}/HeadlessRun.cmake)
  file(REMOVE_RECURSE ${OUT})
  file(MAKE_DIRECTORY ${OUT})
  file(READ ${TUTORIAL} tutorial)
  file(WRITE ${OUT}/story.script "${tutorial}60 close\n")
  set(data ${OUT}/data)
  quelmire_headless_run("" ${data} ${OUT}/story.log "Boot;Title;IntroVoid;IntroOffice;Camp;Cave" log
                        --seed 7 --frames 6000 --script ${OUT}/story.script)
  file(READ ${data}/Saves/SaveData.json save)
  foreach(flag hasSeenIntro hasFinishedBlacksmith hasFinishedIntro)
    string(JSON value GET "${save}" storyStates ${flag} value)
    if(NOT value STREQUAL "ON")
      message(FATAL_ERROR "the save's ${flag} is ${value}, expected true")
    endif()
  endforeach()
  string(JSON cave GET "${save}" unlockedCaves 0 value)
  if(NOT cave STREQUAL "ON")
    message(FATAL_ERROR "the save's unlockedCaves[0] is ${cave}, expected true")
  endif()
  return()
endif()

add_test(NAME CampStoryEndToEnd
  COMMAND ${CMAKE_COMMAND} "-DEXE=$<TARGET_FILE:quelmire>"
          "-DTUTORIAL=${CMAKE_CURRENT_LIST_DIR}/tutorial.script" "-DOUT=${CMAKE_BINARY_DIR}/test-output/camp-story"
          -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(CampStoryEndToEnd PROPERTIES TIMEOUT 900)
