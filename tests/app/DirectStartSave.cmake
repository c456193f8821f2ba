# Started straight on the camp (--scene Camp), the game has no boot scene to
# load the save. On a fresh data folder the first save must still be a good,
# verified file; with a save present, the camp plays and saves the player's
# own record, never the unloaded one. In script mode (cmake -P) it does the
# runs and the checks.
if(CMAKE_SCRIPT_MODE_FILE)
  include(${CMAKE_CURRENT_LIST_DIR}/HeadlessRun.cmake)
  file(REMOVE_RECURSE ${OUT})
  set(data ${OUT}/data)
  set(save_file ${data}/Saves/SaveData.json)
  quelmire_headless_run("fresh folder: " ${data} ${OUT}/fresh.log "Camp" log --scene Camp --frames 60)
  foreach(file ${save_file} ${save_file}.bak)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "fresh folder: ${file} was not written; log in ${OUT}/fresh.log")
    endif()
  endforeach()
  file(READ ${save_file} save)
  string(JSON valid GET "${save}" isValidData)
  if(NOT valid STREQUAL "ON")
    message(FATAL_ERROR "fresh folder: the save's isValidData is ${valid}")
  endif()

  # The player's own progress survives a direct start.
  string(JSON save SET "${save}" furthestFloors Default 7)
  file(WRITE ${save_file} "${save}")
  quelmire_headless_run("with a save: " ${data} ${OUT}/again.log "Camp" log --scene Camp --frames 60)
  string(FIND "${log}" "No save data found" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "with a save: the save was not loaded; log in ${OUT}/again.log")
  endif()
  file(READ ${save_file} save)
  string(JSON furthest GET "${save}" furthestFloors Default)
  if(NOT furthest EQUAL 7)
    message(FATAL_ERROR "with a save: furthestFloors Default is ${furthest} after the run, expected 7")
  endif()
  return()
endif()

add_test(NAME app.direct_start_save
  COMMAND ${CMAKE_COMMAND} "-DEXE=$<TARGET_FILE:quelmire>" "-DOUT=${CMAKE_BINARY_DIR}/test-output/direct-start-save"
          -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(app.direct_start_save PROPERTIES TIMEOUT 300)
