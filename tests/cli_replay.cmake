# The headless replay on small fixture levels: each run prints one line of JSON that must match.
set(REPLAY_FIXTURES ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/replay)

function(replay_check name level moves expected)
  add_test(NAME replay_${name} COMMAND quorvel --headless --level-file ${REPLAY_FIXTURES}/${level}.txt --moves ${moves})
  set_tests_properties(replay_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
endfunction()

replay_check(key_opens_door_to_goal keys RRRR
  "^{\"completed\":true,\"x\":5,\"y\":1,\"moves\":4,\"color\":\"purple\",\"keys\":0,\"touchCorrect\":0,\"touchTotal\":0,\"stuck\":false,\"time\":0\\.[0-9][0-9]}")
replay_check(undo_then_reset keys RRZX "\"completed\":false,\"x\":1,\"y\":1,\"moves\":0,")
replay_check(touch_puzzle_completes_without_goal touch RRRLL
  "\"completed\":true,\"x\":4,\"y\":1,\"moves\":3,\"color\":\"blue\",\"keys\":0,\"touchCorrect\":2,\"touchTotal\":2,")
replay_check(dead_end_shows_stuck_notice stuck RR "\"x\":3,\"y\":1,\"moves\":2,.*\"stuck\":true")
replay_check(teleporter_link_works_both_ways teleport RRRL "\"completed\":false,\"x\":3,\"y\":1,\"moves\":4,")
replay_check(push_chain_carries_three_cells push R "\"x\":5,\"y\":1,\"moves\":1,")

# The first shipped level by its key, with and without a store folder.
add_test(NAME replay_shipped_introduction COMMAND quorvel --headless --level Introduction --moves RUULUURUULL)
set_tests_properties(replay_shipped_introduction PROPERTIES PASS_REGULAR_EXPRESSION "\"completed\":true,\"x\":1,\"y\":7,\"moves\":11,")
add_test(NAME replay_shipped_introduction_with_store
  COMMAND quorvel --headless --level Introduction --moves RUULUURUULL --data-dir ${CMAKE_CURRENT_BINARY_DIR}/replay-store)
set_tests_properties(replay_shipped_introduction_with_store PROPERTIES PASS_REGULAR_EXPRESSION "\"completed\":true,")

# Refusals: exit status 2 and one clear line on stderr, nothing on stdout.
function(replay_refusal name message)
  add_test(NAME replay_${name} COMMAND sh -c
    "out=$(\"$0\" \"$@\" 2>&1 >/dev/null); code=$?; echo \"$out\"; [ $code -eq 2 ] && echo \"$out\" | grep -q \"${message}\""
    $<TARGET_FILE:quorvel> ${ARGN})
endfunction()
replay_refusal(refuses_malformed_level "is not valid JSON" --headless --level-file ${REPLAY_FIXTURES}/broken.txt --moves R)
replay_refusal(refuses_unknown_move "move 3 is 'Q'" --headless --level-file ${REPLAY_FIXTURES}/keys.txt --moves RRQ)
replay_refusal(refuses_missing_level "no level named" --headless --level NoSuchLevel --moves R)
replay_refusal(refuses_path_as_level_key "is not a level name" --headless --level ../../etc/passwd)
replay_refusal(refuses_missing_file "cannot read the level file" --headless --level-file ${REPLAY_FIXTURES}/absent.txt)

# --hint: the next move of a shortest solution from where the moves end, or null past a one-way push.
function(hint_check name level moves expected)
  add_test(NAME replay_hint_${name} COMMAND quorvel --headless --level-file ${REPLAY_FIXTURES}/${level}.txt --moves ${moves} --hint)
  set_tests_properties(replay_hint_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
endfunction()
hint_check(mid_level oneway L "\"moves\":1,.*\"hint\":\"L\"}")
hint_check(after_a_key_past_the_door keys RR "\"x\":3,.*\"hint\":\"R\"}")
hint_check(dead_end_is_null oneway R "\"x\":5,.*\"hint\":null}")
hint_check(completed_is_null keys RRRR "\"completed\":true,.*\"hint\":null}")
add_test(NAME replay_hint_from_the_start COMMAND quorvel --headless --level-file ${REPLAY_FIXTURES}/oneway.txt --hint)
set_tests_properties(replay_hint_from_the_start PROPERTIES PASS_REGULAR_EXPRESSION "\"moves\":0,.*\"hint\":\"L\"}")
add_test(NAME replay_hint_shipped_level_after_undo COMMAND quorvel --headless --level Door --moves RRRLZ --hint)
set_tests_properties(replay_hint_shipped_level_after_undo PROPERTIES PASS_REGULAR_EXPRESSION "\"moves\":3,.*\"hint\":\"R\"}")
