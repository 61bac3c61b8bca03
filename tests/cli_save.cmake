# Command-line checks of the save tools and of a headless completion reaching the store on disk.
# Each check uses its own folder under save-checks/, emptied first, so the checks run in any order.
set(SAVE_CHECKS ${CMAKE_CURRENT_BINARY_DIR}/save-checks)
set(INTRODUCTION_SOLUTION RUULUURUULL)
# The dump lists keys in order; a stored score is JSON text inside a JSON string, hence the .. for \".
set(INTRODUCTION_SCORE "\"Introduction\": \"{..levelIndex..:0,..movesTaken..:11,..timeTaken..:[0-9.]+,..levelPack..:0}\"")

# $0 is the game, $1 the check's folder; the rest of each script follows.
function(save_check name script)
  add_test(NAME save_${name} COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && ${script}"
    $<TARGET_FILE:quorvel> ${SAVE_CHECKS}/${name})
endfunction()

# One level finished without a window: its score, the first-run gift plus 3 coins, one level since an advert.
save_check(headless_completion_is_stored
  "\"$0\" --headless --level Introduction --moves ${INTRODUCTION_SOLUTION} --data-dir \"$1/data\" >/dev/null && \"$0\" save dump --data-dir \"$1/data\"")
set_tests_properties(save_headless_completion_is_stored PROPERTIES PASS_REGULAR_EXPRESSION
  "\"Coins\": \"13\",\n  \"FirstPlay\": \"1\",\n(  \"GameServices[^\n]*\n)*  \"GameTimeSinceLastAd\": \"[0-9.]+\",\n  ${INTRODUCTION_SCORE},\n  \"LevelsSinceLastAd\": \"1\"")

# A second run replays it: no second gift, 1 coin for the replay, the advert counter goes on.
save_check(headless_replay_adds_to_the_store
  "for run in 1 2; do \"$0\" --headless --level Introduction --moves ${INTRODUCTION_SOLUTION} --data-dir \"$1/data\" >/dev/null || exit 1; done; \"$0\" save dump --data-dir \"$1/data\"")
set_tests_properties(save_headless_replay_adds_to_the_store PROPERTIES PASS_REGULAR_EXPRESSION
  "\"Coins\": \"14\",.*${INTRODUCTION_SCORE},\n  \"LevelsSinceLastAd\": \"2\"")

# An unfinished level stores nothing of a score.
save_check(headless_unfinished_level_stores_no_score
  "\"$0\" --headless --level Introduction --moves RU --data-dir \"$1/data\" >/dev/null && \"$0\" save dump --data-dir \"$1/data\" | grep -c Introduction; true")
set_tests_properties(save_headless_unfinished_level_stores_no_score PROPERTIES PASS_REGULAR_EXPRESSION "^0\n$")

# Progress exported from one folder and imported into another reads the same there.
save_check(export_then_import_moves_progress
  "\"$0\" --headless --level Introduction --moves ${INTRODUCTION_SOLUTION} --data-dir \"$1/a\" >/dev/null && \"$0\" save export \"$1/progress.json\" --data-dir \"$1/a\" 2>/dev/null && \"$0\" save import \"$1/progress.json\" --data-dir \"$1/b\" && \"$0\" save dump --data-dir \"$1/b\"")
set_tests_properties(save_export_then_import_moves_progress PROPERTIES PASS_REGULAR_EXPRESSION
  "entries imported into .*\"Coins\": \"13\",.*${INTRODUCTION_SCORE}")

# A file that is not an export is refused with exit status 1 and the store keeps what it had.
save_check(import_refuses_a_broken_file
  "\"$0\" --headless --level Introduction --moves ${INTRODUCTION_SOLUTION} --data-dir \"$1/data\" >/dev/null && printf '{\"entries\":' > \"$1/broken.json\" && { \"$0\" save import \"$1/broken.json\" --data-dir \"$1/data\"; echo \"status $?\"; } && \"$0\" save dump --data-dir \"$1/data\"")
set_tests_properties(save_import_refuses_a_broken_file PROPERTIES PASS_REGULAR_EXPRESSION
  "was not imported: .*status 1\n.*\"Coins\": \"13\",.*${INTRODUCTION_SCORE}")

# A folder without a store dumps as empty; an unknown command is a usage error (status 2).
save_check(dump_of_an_empty_folder "\"$0\" save dump --data-dir \"$1\" 2>/dev/null")
set_tests_properties(save_dump_of_an_empty_folder PROPERTIES PASS_REGULAR_EXPRESSION "^{\"plain\":{}}\n$")
save_check(unknown_command_is_a_usage_error "\"$0\" save frobnicate --data-dir \"$1\"; echo \"status $?\"")
set_tests_properties(save_unknown_command_is_a_usage_error PROPERTIES PASS_REGULAR_EXPRESSION
  "unknown command \"frobnicate\".*status 2")
