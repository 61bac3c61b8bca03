# The install step: lay the game out under a temporary prefix, move it, and play a level from there.
add_test(NAME install_into_prefix_and_play
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/install/InstallAndPlay.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
          ${QUORVEL_APP_ID} ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/replay/keys.txt)
set_tests_properties(install_into_prefix_and_play PROPERTIES PASS_REGULAR_EXPRESSION "installed and played from"
  FAIL_REGULAR_EXPRESSION "FAIL:" TIMEOUT 120)

# The pictures are baked at build time: the game itself links no drawing library (a phone has none).
add_test(NAME game_links_no_drawing_library COMMAND ldd $<TARGET_FILE:quorvel>)
set_tests_properties(game_links_no_drawing_library PROPERTIES PASS_REGULAR_EXPRESSION "libSDL2"
  FAIL_REGULAR_EXPRESSION "cairo|pixman|fontconfig")
