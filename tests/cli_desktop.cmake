# The desktop program's manners: quiet stderr, and the level tool's help and version on stdout.
set(DESKTOP_CHECKS ${CMAKE_CURRENT_BINARY_DIR}/desktop-checks)

# $0 is the game, $1 the level tool, $2 the check's folder.
function(desktop_check name script)
  add_test(NAME desktop_${name} COMMAND sh -c "rm -rf \"$2\" && mkdir -p \"$2\" && cd \"$2\" && ${script}"
    $<TARGET_FILE:quorvel> $<TARGET_FILE:quorvel-levels> ${DESKTOP_CHECKS}/${name})
endfunction()

# Every way of asking for help answers on stdout with status 0 and nothing on stderr.
foreach(ask "--help" "-h" "help" "verify --help" "solve -h" "show --help" "feed --help" "help feed" "--version")
  string(REPLACE " " "_" id "${ask}")
  string(REPLACE "-" "d" id "${id}")
  desktop_check(levels_help_${id} "\"$1\" ${ask} 2>err; echo \"status $?\"; cat err")
  if(ask STREQUAL "--version")
    set(expected "^quorvel-levels [0-9]+\\.[0-9]+[^\n]*\nstatus 0\n$")
  else()
    set(expected "^usage:\n.*quorvel-levels [a-z]+.*\nstatus 0\n$")
  endif()
  set_tests_properties(desktop_levels_help_${id} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
endforeach()

# Every error names the program; usage mistakes still go to stderr with status 2.
desktop_check(levels_errors_name_the_program
  "\"$1\" show /nonexistent 2>&1; echo \"status $?\"; \"$1\" frobnicate 2>&1 >/dev/null | head -1; \"$1\" help frobnicate 2>/dev/null; echo \"status $?\"")
set_tests_properties(desktop_levels_errors_name_the_program PROPERTIES PASS_REGULAR_EXPRESSION
  "^quorvel-levels: /nonexistent[^\n]*\nstatus 1\nquorvel-levels: unknown command frobnicate\nstatus 2\n$")

find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  # A laptop-sized screen; $3 is the helper folder, $4 the scripts folder. One virtual display at a time.
  set(desktop_screen "${XVFB_RUN} -a -s '-screen 0 1366x768x24 -noreset'")
  function(desktop_window_check name script)
    add_test(NAME desktop_${name} COMMAND sh -c "rm -rf \"$2\" && mkdir -p \"$2\" && cd \"$2\" && ${script}"
      $<TARGET_FILE:quorvel> $<TARGET_FILE:quorvel-levels> ${DESKTOP_CHECKS}/${name}
      ${CMAKE_CURRENT_SOURCE_DIR}/desktop ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/scripts)
    set_tests_properties(desktop_${name} PROPERTIES RESOURCE_LOCK xvfb TIMEOUT 300
      ENVIRONMENT "SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0")
  endfunction()

  # A normal windowed session, and a new player's scripted first session, say nothing on stderr.
  desktop_window_check(quiet_stderr
    "${desktop_screen} \"$0\" --data-dir d --level Introduction --moves RUULUURUULL --frames 200 2>err; echo \"status $?\"; cat err; ${desktop_screen} \"$0\" --data-dir d2 --script \"$4/first_session.txt\" 2>err2; echo \"status $?\"; cat err2; ${desktop_screen} \"$0\" --verbose --data-dir d --frames 3 2>&1 | grep -c 'Drawing with'")
  set_tests_properties(desktop_quiet_stderr PROPERTIES PASS_REGULAR_EXPRESSION "^status 0\nstatus 0\n1\n$")

  # A replay of given moves, windowed or headless, keeps nothing in the per-user folder; with --data-dir it
  # keeps its result there.
  desktop_window_check(replay_keeps_nothing_without_a_data_folder
    "mkdir home && export HOME=\"$2/home\" XDG_DATA_HOME=\"$2/home/share\" && ${desktop_screen} \"$0\" --level Introduction --moves RUULUURUULL --screenshot shot.png --frames 400 && \"$0\" --headless --level Introduction --moves RUULUURUULL >/dev/null && test -s shot.png && find home -mindepth 1 | wc -l && ${desktop_screen} \"$0\" --data-dir kept --level Introduction --moves RUULUURUULL --frames 400 && \"$0\" save dump --data-dir kept | grep -c '\"Introduction\": \"{'")
  set_tests_properties(desktop_replay_keeps_nothing_without_a_data_folder PROPERTIES PASS_REGULAR_EXPRESSION "^0\n1\n$")

  # Without a feed address the game opens no connection; the same run given one (--feed) tries it. Every
  # connection goes through a loopback proxy that counts them.
  set(watched "rm -f ports done && { python3 \"$3/connection_watch.py\" ports done > seen & } && while [ ! -s ports ]; do sleep 0.1; done && env -u no_proxy -u NO_PROXY https_proxy=http://127.0.0.1:$(cat ports) HTTPS_PROXY=http://127.0.0.1:$(cat ports)")
  set(unwatched "touch done && wait && cat seen")
  desktop_window_check(no_connection_without_a_feed_address
    "${watched} ${desktop_screen} \"$0\" --data-dir d --frames 240 2>/dev/null; ${unwatched}; ${watched} ${desktop_screen} \"$0\" --data-dir d --feed https://feed.invalid/weeklymetadata --frames 240 2>/dev/null; ${unwatched}")
  set_tests_properties(desktop_no_connection_without_a_feed_address PROPERTIES PASS_REGULAR_EXPRESSION
    "^connections 0\nconnections [1-9][0-9]*\n$")

  # The least window follows the display's DPI: asked for 200x200 it opens at 432 pixels a side at Xvfb's 100
  # DPI, 648 at 144 (1.5 pixels per logical pixel), and no more than the 768 the screen has at 192.
  desktop_window_check(least_window_follows_the_dpi
    "for dpi in 0 144 192; do ${desktop_screen} \"$0\" --data-dir d $([ $dpi = 0 ] || echo --dpi $dpi) --windowed 200x200 --frames 5 --screenshot $dpi.png || exit 1; python3 -c \"import struct; print(*struct.unpack('>II', open('$dpi.png', 'rb').read(24)[16:]))\"; done")
  set_tests_properties(desktop_least_window_follows_the_dpi PROPERTIES PASS_REGULAR_EXPRESSION "^432 432\n648 648\n768 768\n$")

  # The metainfo's screenshots are the game's own: every picture it lists is made by scripts/screenshots.sh.
  desktop_check(metainfo_screenshots_are_made_by_the_game
    "sh ${PROJECT_SOURCE_DIR}/scripts/screenshots.sh \"$0\" shots >/dev/null && for f in $(sed -n 's|.*<image>.*/\\([a-z]*\\.png\\)</image>.*|\\1|p' ${PROJECT_BINARY_DIR}/dist/${QUORVEL_APP_ID}.metainfo.xml); do test -s shots/$f && echo $f; done")
  set_tests_properties(desktop_metainfo_screenshots_are_made_by_the_game PROPERTIES PASS_REGULAR_EXPRESSION
    "^level.png\nmenu.png\npacks.png\n$" RESOURCE_LOCK xvfb TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

  # The window under a window manager (openbox) on a laptop-sized screen: see desktop/window_check.sh.
  find_program(OPENBOX openbox)
  find_program(XDOTOOL xdotool)
  if(OPENBOX AND XDOTOOL)
    add_test(NAME desktop_window_under_a_window_manager COMMAND ${XVFB_RUN} -a -s "-screen 0 1366x768x24 -noreset"
      ${CMAKE_CURRENT_SOURCE_DIR}/desktop/window_check.sh $<TARGET_FILE:quorvel> ${QUORVEL_APP_ID}
      ${DESKTOP_CHECKS}/window)
    set_tests_properties(desktop_window_under_a_window_manager PROPERTIES PASS_REGULAR_EXPRESSION "window checks passed"
      FAIL_REGULAR_EXPRESSION "FAIL:" RESOURCE_LOCK xvfb TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()

# The command-line feed check asks for an address when the build has none.
desktop_check(weekly_update_without_a_feed_address "\"$0\" weekly update --data-dir d; echo \"status $?\"")
set_tests_properties(desktop_weekly_update_without_a_feed_address PROPERTIES PASS_REGULAR_EXPRESSION
  "quorvel weekly: this build has no weekly feed address; give one with --feed URL.*status 2")

# A player of an earlier version: the old folder (quorvel/quorvel) moves up once; the program says where.
desktop_check(old_save_folder_moves_once
  "\"$0\" --headless --level Introduction --moves RUULUURUULL --data-dir home/share/quorvel/quorvel >/dev/null && export HOME=\"$2/home\" XDG_DATA_HOME=\"$2/home/share\" && \"$0\" save dump 2>&1 >dump | sed \"s|$2/||g\" && grep -c '\"Coins\": \"13\"' dump && test ! -e home/share/quorvel/quorvel && test -s home/share/quorvel/store.db && echo gone && \"$0\" save dump 2>&1 >/dev/null | wc -l")
set_tests_properties(desktop_old_save_folder_moves_once PROPERTIES PASS_REGULAR_EXPRESSION
  "^quorvel save: warning: Your saved progress was moved from home/share/quorvel/quorvel to home/share/quorvel\n1\ngone\n0\n$")
