# The creatures' test floor from the command line runs headless to its end.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output/app-screenshot)
quelmire_app_tests(
  "creature_floor|--headless --scene CreatureTestFloor --frames 300 --screenshot ${CMAKE_BINARY_DIR}/test-output/app-screenshot/creature-floor-app.png|0|Screenshot written to")
