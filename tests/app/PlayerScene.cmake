# The player's test floor from the command line: an unknown scene is refused,
# and a scripted walk, swing and dig runs headless to its end.
set(_player_script ${CMAKE_BINARY_DIR}/test-output/app-player-floor.txt)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-output/app-screenshot)
file(WRITE ${_player_script}
  "5 key-down d\n65 key-up d\n70 key-down j\n80 key-up j\n110 key-down w\n140 key-up w\n145 key-down k\n330 key-up k\n"
  "335 screenshot ${CMAKE_BINARY_DIR}/test-output/app-screenshot/player-floor-app.png\n")
quelmire_app_tests(
  "unknown_scene|--headless --scene Nowhere|2|--scene: no such scene (known: Boot, Title, IntroVoid, IntroOffice, Camp, Cave, Ending, PlayerTestFloor, CreatureTestFloor), got 'Nowhere'"
  "player_floor_script|--headless --scene PlayerTestFloor --frames 340 --script ${_player_script}|0|Input action Ingame/Attack pressed|Input action Ingame/Mine pressed|Screenshot written to")
