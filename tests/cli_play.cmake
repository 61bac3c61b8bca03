# The command line as a player meets it: the data folder goes with any level, and the first start pays the
# first-run gift whichever way the game is opened. Each check works in a fresh folder under play-checks/.
set(PLAY_CHECKS ${CMAKE_CURRENT_BINARY_DIR}/play-checks)

# $0 is the game, $1 the fixture folder, $2 the check's folder.
function(play_check name script expected)
  add_test(NAME play_${name} COMMAND sh -c "rm -rf \"$2\" && mkdir -p \"$2\" && cd \"$2\" && ${script}"
    $<TARGET_FILE:quorvel> ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/replay ${PLAY_CHECKS}/${name})
  set_tests_properties(play_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
endfunction()

# A level from the command line on a fresh store: the gift is paid first, so the first undo costs a coin.
play_check(level_key_pays_the_first_run_gift
  "\"$0\" --headless --level Introduction --moves RZ --data-dir data >/dev/null && \"$0\" save dump --data-dir data"
  "\"Coins\": \"9\",.*\"FirstPlay\": \"1\"")

# A level file with a data folder: accepted, completed, and nothing of its result stored; the folder's
# coins pay for its undo.
play_check(level_file_takes_a_data_dir_and_stores_no_result
  "\"$0\" --headless --level-file \"$1/keys.txt\" --moves RZRRRR --data-dir data && \"$0\" save dump --data-dir data > dump.json && cat dump.json && ! grep -q -e keys -e LevelsSinceLastAd -e GameTimeSinceLastAd dump.json && echo nothing-stored"
  "\"completed\":true.*\"Coins\": \"9\",.*nothing-stored")
