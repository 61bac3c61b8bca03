# Scripted sessions through the real scenes (quorvel --script), each in its own emptied folder.
set(MENU_CHECKS ${CMAKE_CURRENT_BINARY_DIR}/menu-checks)
set(MENU_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/scripts)

function(menu_check name script)
  add_test(NAME menus_${name} COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && ${script}"
    $<TARGET_FILE:quorvel> ${MENU_CHECKS}/${name} ${MENU_SCRIPTS})
endfunction()

# A new player's first session from an empty folder: the first-play shortcut into Easy 1, Continue, back to
# level choice from the pause menu, every Easy level, Continue into pack choice, one Bonus level bought.
# The store then holds the first-run gift, 3 coins for each of the 17 first completions, 10 for each of the
# three milestone levels (5, 10, 15), minus 5 for the bought level; the purchase entry; every Easy score; and
# the local game services hold the Easy achievement and the pack totals.
menu_check(first_session_headless
  "\"$0\" --headless --script \"$2/first_session.txt\" --data-dir \"$1/data\" && \"$0\" save dump --data-dir \"$1/data\"")
set_tests_properties(menus_first_session_headless PROPERTIES PASS_REGULAR_EXPRESSION
  "\"Coins\": \"86\",.*\"Directional\": \"{..levelIndex..:16,..movesTaken..:33,.*\"GameServices.Achievement.achievement_easy_pack_complete\": \"1\",\n  \"GameServices.Leaderboard.leaderboard_easy_pack_total_moves\": \"332\",\n  \"GameServices.Leaderboard.leaderboard_easy_pack_total_time\": \"[0-9]+\",.*\"LevelsSinceLastAd\": \"17\",.*\"color4p\": \"1\"")

# The same in a window on a virtual display of its own. xvfb-run -a picks its display number racily when two
# start at once: one at a time. INPUTS is the folder the script reads as $2.
find_program(XVFB_RUN xvfb-run)
function(windowed_menu_check name script pass)
  cmake_parse_arguments(W "" "TIMEOUT;INPUTS" "" ${ARGN})
  if(NOT W_TIMEOUT)
    set(W_TIMEOUT 120)
  endif()
  add_test(NAME menus_${name} COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x1400x24 -noreset" sh -c
    "rm -rf \"$1\" && mkdir -p \"$1\" && ${script}" $<TARGET_FILE:quorvel> ${MENU_CHECKS}/${name} ${W_INPUTS})
  set_tests_properties(menus_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${pass}"
    RESOURCE_LOCK xvfb TIMEOUT ${W_TIMEOUT} ENVIRONMENT "SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
endfunction()

# The first session, with a picture taken on the way.
if(XVFB_RUN)
  windowed_menu_check(first_session_windowed
    "{ printf 'shot %s/menu.png\\n' \"$1\"; cat \"$2/first_session.txt\"; } > \"$1/session.txt\" && \"$0\" --script \"$1/session.txt\" --data-dir \"$1/data\" && test -s \"$1/menu.png\" && \"$0\" save dump --data-dir \"$1/data\""
    "\"Coins\": \"86\",.*\"color4p\": \"1\"" TIMEOUT 300 INPUTS ${MENU_SCRIPTS})
  # The editor's own Overwrite button, pressed twice (its caption follows), then Save: the level is written.
  windowed_menu_check(editor_overwrite_button
    "printf 'press Save...\\npress Overwrite: off\\npress Overwrite: on\\npress Overwrite: off\\npress Save\\n' > \"$1/s.txt\" && \"$0\" --editor --script \"$1/s.txt\" --data-dir \"$1/data\" --levels-dir \"$1/levels\" && test -s \"$1/levels/Default.txt\" && echo saved"
    "saved\n")
  # As on a phone, with a notch and a gesture bar: the back button on the main menu asks first; Stay keeps
  # the game, Quit ends it cleanly.
  windowed_menu_check(phone_back_asks_before_quitting
    "printf 'press Close\\nkey AC Back\\npress Stay\\nexpect-scene MainMenu\\nkey AC Back\\npress Quit\\n' > \"$1/s.txt\" && \"$0\" --phone --safe-area 130,0,90,0 --script \"$1/s.txt\" --data-dir \"$1/data\" && echo quit"
    "quit\n")
  # Moves are key presses, which a phone's token ignores: the line fails instead of passing without a move.
  windowed_menu_check(phone_script_moves_are_refused
    "printf 'press Close\\npress Play\\nexpect-level Introduction\\nmoves RU\\n' > \"$1/s.txt\"; \"$0\" --phone --script \"$1/s.txt\" --data-dir \"$1/data\"; echo \"status $?\""
    "script line 4 \\(moves RU\\): moves are key presses, which a phone does not take \\(--phone\\)\nstatus 3")
  # Stuck on a portrait screen, the notice covers the hint: H there pays nothing for an answer nobody sees.
  windowed_menu_check(no_hint_under_the_stuck_notice
    "\"$0\" --windowed 540x1170 --level touch0 --script \"$2/hint_under_stuck_notice.txt\" --data-dir \"$1/data\" && \"$0\" save dump --data-dir \"$1/data\""
    "\"Coins\": \"10\"," INPUTS ${MENU_SCRIPTS})
  # A level tried from the editor: once it is won, the card leads back to the editor (the HUD's button lies
  # under its shade).
  windowed_menu_check(editor_play_card_leads_back
    "mkdir -p \"$1/lv\" && cp \"$2/Door.txt\" \"$1/lv/\" && printf 'press Load...\\npress Door\\npress Play\\nmoves RRRRRRLLLLLLDDDDD\\npress Editor\\nexpect-scene Editor\\n' > \"$1/s.txt\" && \"$0\" --editor --levels-dir \"$1/lv\" --windowed 1280x800 --script \"$1/s.txt\" --data-dir \"$1/data\" && echo back"
    "back\n" INPUTS ${CMAKE_SOURCE_DIR}/assets/levels)
endif()

# The phone's back button (SDL's name "AC Back") on the level choice screen returns to pack choice, and on
# pack choice to the main menu.
menu_check(back_button_goes_back
  "printf 'press Close\\npress Play\\npress Pause\\npress Level choice\\nexpect-scene MobileLevelSelect\\nkey AC Back\\nexpect-scene MobilePackSelect\\nkey AC Back\\nexpect-scene MainMenu\\n' > \"$1/s.txt\" && \"$0\" --headless --script \"$1/s.txt\" --data-dir \"$1/data\" && echo done")
set_tests_properties(menus_back_button_goes_back PROPERTIES PASS_REGULAR_EXPRESSION "done\n$")

# A script that goes wrong stops with status 3 and one line naming its line.
menu_check(script_failure_names_the_line
  "printf 'expect-scene MainMenu\\npress Close\\npress Nowhere\\n' > \"$1/bad.txt\"; \"$0\" --headless --script \"$1/bad.txt\"; echo \"status $?\"")
set_tests_properties(menus_script_failure_names_the_line PROPERTIES PASS_REGULAR_EXPRESSION
  "script line 3 \\(press Nowhere\\): no shown button named \"Nowhere\"\nstatus 3")
menu_check(script_expectation_fails
  "printf 'expect-scene GameMobile\\n' > \"$1/bad.txt\"; \"$0\" --headless --script \"$1/bad.txt\"; echo \"status $?\"")
set_tests_properties(menus_script_expectation_fails PROPERTIES PASS_REGULAR_EXPRESSION
  "script line 1 \\(expect-scene GameMobile\\): the scene is MainMenu, not GameMobile\nstatus 3")
menu_check(script_unknown_command_is_refused
  "printf 'dance\\n' > \"$1/bad.txt\"; \"$0\" --headless --script \"$1/bad.txt\"; echo \"status $?\"")
set_tests_properties(menus_script_unknown_command_is_refused PROPERTIES PASS_REGULAR_EXPRESSION
  "script line 1 \\(dance\\): unknown command 'dance'.*status 3")
# With --level the script starts in that level.
menu_check(script_starts_in_the_level
  "printf 'expect-level Door\\nmoves RRRRRRLLLLLLDDDDD\\npress Continue\\nexpect-level touch0\\n' > \"$1/s.txt\" && \"$0\" --headless --script \"$1/s.txt\" --level Door && echo done")
set_tests_properties(menus_script_starts_in_the_level PROPERTIES PASS_REGULAR_EXPRESSION "^done\n$")
# A level of one's own (--level-file), once won: Play again, or the main menu.
menu_check(own_level_card_leads_to_the_menu
  "printf 'moves RRRRRRLLLLLLDDDDD\\npress Main menu\\nexpect-scene MainMenu\\n' > \"$1/s.txt\" && \"$0\" --headless --script \"$1/s.txt\" --level-file \"$2/../../../assets/levels/Door.txt\" --data-dir \"$1/data\" && echo done")
set_tests_properties(menus_own_level_card_leads_to_the_menu PROPERTIES PASS_REGULAR_EXPRESSION "^done\n$")
# Two hints at the start of Easy 1 and one after a move: the first-run gift of 10 less two prices of 3.
menu_check(hint_paid_once_per_position
  "\"$0\" --headless --script \"$2/hint_twice.txt\" --level Introduction --data-dir \"$1/data\" && \"$0\" save dump --data-dir \"$1/data\"")
set_tests_properties(menus_hint_paid_once_per_position PROPERTIES PASS_REGULAR_EXPRESSION "\"Coins\": \"4\",")
# Every Easy level, then a locked Medium level bought with its buy mark: the first session's 91 coins
# before its Bonus purchase, less 5, and the level's purchase entry.
menu_check(buy_a_locked_medium_level
  "{ sed '/^press Bonus/,$d' \"$2/first_session.txt\"; cat \"$2/buy_medium.txt\"; } > \"$1/s.txt\" && \"$0\" --headless --script \"$1/s.txt\" --data-dir \"$1/data\" && \"$0\" save dump --data-dir \"$1/data\"")
set_tests_properties(menus_buy_a_locked_medium_level PROPERTIES PASS_REGULAR_EXPRESSION "\"Coins\": \"86\",.*\"unnamed1p\": \"1\"")

# The editor's way out, in a window: Escape leaves at once with nothing changed, and asks first once the board
# holds unsaved work (Stay and a second Escape keep the editor, Leave goes).
if(XVFB_RUN)
  windowed_menu_check(editor_leaves_by_escape
    "\"$0\" --editor --script \"$2/editor_leave.txt\" --data-dir \"$1/data\" --levels-dir \"$1/levels\" && echo left"
    "left\n$" INPUTS ${MENU_SCRIPTS})
endif()
# Replay on the completion card: the same level again, paid as a replay (10 + 3 for the first completion + 1).
menu_check(replay_from_the_completion_card
  "\"$0\" --headless --script \"$2/replay_from_completion.txt\" --level Introduction --data-dir \"$1/data\" && \"$0\" save dump --data-dir \"$1/data\"")
set_tests_properties(menus_replay_from_the_completion_card PROPERTIES PASS_REGULAR_EXPRESSION "\"Coins\": \"14\",")
