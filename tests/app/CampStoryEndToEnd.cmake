# A new game told through: the title, the intro played through, the camp's
# tutorial (the starting key forged), the portal sign, the Default cave
# unlocked with the key and played. Checked: the scene order, a log without
# errors, and the story flags and the unlocked cave in the save the cave's
# load writes. In script mode (cmake -P) it does the run and the checks.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE ${OUT})
  file(MAKE_DIRECTORY ${OUT})
  file(READ ${TUTORIAL} tutorial)
  file(WRITE ${OUT}/story.script "${tutorial}60 close\n")
  set(data ${OUT}/data)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QUELMIRE_DATA_DIR=${data}
                          ${EXE} --headless --seed 7 --frames 6000 --script ${OUT}/story.script
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
  set(log "${out}${err}")
  file(WRITE ${OUT}/story.log "${log}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exit status ${rc}; log in ${OUT}/story.log")
  endif()
  string(FIND "${log}" "[error]" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the run logged an error; log in ${OUT}/story.log")
  endif()
  string(REGEX MATCHALL "Scene loaded: [A-Za-z]+" scenes "${log}")
  string(REPLACE "Scene loaded: " "" scenes "${scenes}")
  set(expected "Boot;Title;IntroVoid;IntroOffice;Camp;Cave")
  if(NOT scenes STREQUAL expected)
    message(FATAL_ERROR "scenes ${scenes}, expected ${expected}; log in ${OUT}/story.log")
  endif()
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
