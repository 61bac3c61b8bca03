# The desktop program's command line, and the real GL renderer under a virtual X display.
add_test(NAME game_help COMMAND quorvel --help)
set_tests_properties(game_help PROPERTIES PASS_REGULAR_EXPRESSION "--screenshot FILE")
add_test(NAME game_version COMMAND quorvel --version)
set_tests_properties(game_version PROPERTIES PASS_REGULAR_EXPRESSION "^quorvel [0-9]+\\.[0-9]+")
# Mistakes on the command line: one clear line and exit status 2 (checked by the script).
foreach(bad "--bogus" "--moves;UQ" "--frame-stats" "--frame-stats;/no/such/folder/frames.csv" "--windowed;12" "--windowed;0x100" "--frames;-3" "--level" "--level;a;--level-file;b"
            "--fullscreen;--windowed;800x600" "--phone;--moves;RR" "--safe-area;10,0,0" "--safe-area;a,b,c,d" "--safe-area;-1,0,0,0"
            "--safe-area;1,2,3,4,5" "--safe-area" "--test-context-loss;0" "--test-context-loss"
            "--dpi;abc" "--dpi;12" "--dpi;1001" "--dpi")
  string(REPLACE ";" "_" name "${bad}")
  add_test(NAME game_bad_args${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quorvel> "-DARGS=${bad}" -DEXPECT=2
            -P ${CMAKE_CURRENT_SOURCE_DIR}/render/ExitStatus.cmake)
endforeach()
# Without any display: say so, point at the headless mode, exit 2.
add_test(NAME game_without_display
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quorvel> -DEXPECT=2 -P ${CMAKE_CURRENT_SOURCE_DIR}/render/ExitStatus.cmake)
set_tests_properties(game_without_display PROPERTIES PASS_REGULAR_EXPRESSION "no display.*--headless")

find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  # -noreset: the server otherwise resets whenever a test closes its last window, and a window opened during
  # the reset finds no display.
  set(xvfb ${XVFB_RUN} -a -s "-screen 0 1600x1400x24 -noreset")
  # The X, D-Bus and GL driver libraries keep allocations until exit (and the driver is unloaded before
  # the leak check runs), so leak checking is off for these runs; ASan still checks every access.
  set(no_driver_leaks "ASAN_OPTIONS=detect_leaks=0")
  # A lost GL context (a phone's, in the background): destroyed at frame 140 and made anew, the picture 60
  # frames later is the same, pixel for pixel, as a run's that never lost it.
  add_test(NAME render_after_context_loss COMMAND ${xvfb} sh -c
    "rm -rf \"$1\" && mkdir -p \"$1\" && \"$0\" --level Beams --data-dir \"$1/a\" --frames 200 --screenshot \"$1/plain.png\" && \"$0\" --level Beams --data-dir \"$1/b\" --frames 200 --test-context-loss 140 --screenshot \"$1/lost.png\" && cmp \"$1/plain.png\" \"$1/lost.png\" && echo same"
    $<TARGET_FILE:quorvel> ${CMAKE_CURRENT_BINARY_DIR}/context-loss)
  set_tests_properties(render_after_context_loss PROPERTIES PASS_REGULAR_EXPRESSION "same\n" RESOURCE_LOCK xvfb
    TIMEOUT 120 ENVIRONMENT "SDL_AUDIODRIVER=dummy;${no_driver_leaks}")
  add_test(NAME render_gl_under_xvfb COMMAND ${xvfb} $<TARGET_FILE:test_render> --gtest_filter=GlRenderTest.*:WindowEventsTest.*)
  # xvfb-run -a picks its display number racily when two start at once: one at a time.
  set_tests_properties(render_gl_under_xvfb PROPERTIES FAIL_REGULAR_EXPRESSION "SKIPPED|FAILED" TIMEOUT 120
    RESOURCE_LOCK xvfb ENVIRONMENT "${no_driver_leaks}")
  # The game's own screenshot of the first level, then a check of that picture against the level. The
  # drifting background shapes are switched off first: where one passes behind a wall cell, the cell is
  # not the plain background the check looks for, whichever way the board is laid out.
  add_test(NAME render_screenshot_settings COMMAND sh -c
    "for d in render_data render_gles_data; do \"$0\" save import \"$1\" --data-dir \"$2/$d\" || exit 1; done"
    $<TARGET_FILE:quorvel> ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/render/no_background_shapes.json ${PROJECT_BINARY_DIR})
  set_tests_properties(render_screenshot_settings PROPERTIES FIXTURES_SETUP render_quiet_background)
  set(shot ${PROJECT_BINARY_DIR}/render_introduction.png)
  add_test(NAME render_screenshot_run
    COMMAND ${xvfb} $<TARGET_FILE:quorvel> --data-dir ${PROJECT_BINARY_DIR}/render_data --level Introduction
            --screenshot ${shot} --frames 120)
  set_tests_properties(render_screenshot_run PROPERTIES FIXTURES_SETUP render_shot FIXTURES_REQUIRED render_quiet_background
    TIMEOUT 120 RESOURCE_LOCK xvfb
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;${no_driver_leaks}")
  add_test(NAME render_screenshot_check COMMAND $<TARGET_FILE:test_render> --gtest_filter=ScreenshotFile.*)
  set_tests_properties(render_screenshot_check PROPERTIES FIXTURES_REQUIRED render_shot
    ENVIRONMENT "QUORVEL_SCREENSHOT=${shot}" FAIL_REGULAR_EXPRESSION "SKIPPED|FAILED")
  # The windowed game plays scripted moves through the same input path and completion as a player.
  set(moves_data ${PROJECT_BINARY_DIR}/render_moves_data)
  add_test(NAME render_moves_run
    COMMAND ${xvfb} $<TARGET_FILE:quorvel> --verbose --data-dir ${moves_data} --level Introduction --moves RUULUURUULL
            --frames 400)
  set_tests_properties(render_moves_run PROPERTIES FIXTURES_SETUP moves_run TIMEOUT 120 RESOURCE_LOCK xvfb
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;${no_driver_leaks}" PASS_REGULAR_EXPRESSION "Level complete: Introduction in 11 moves")
  # The frame record: the header, then one line of three times per frame.
  set(frame_csv ${PROJECT_BINARY_DIR}/render_frame_stats.csv)
  add_test(NAME render_frame_stats_run
    COMMAND ${xvfb} $<TARGET_FILE:quorvel> --data-dir ${PROJECT_BINARY_DIR}/render_frame_data --level Introduction
            --frames 30 --frame-stats ${frame_csv})
  set_tests_properties(render_frame_stats_run PROPERTIES FIXTURES_SETUP frame_stats TIMEOUT 120 RESOURCE_LOCK xvfb
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;${no_driver_leaks}")
  add_test(NAME render_frame_stats_check
    COMMAND ${CMAKE_COMMAND} -DFILE=${frame_csv} -DFRAMES=30 -P ${CMAKE_CURRENT_SOURCE_DIR}/render/FrameStats.cmake)
  set_tests_properties(render_frame_stats_check PROPERTIES FIXTURES_REQUIRED frame_stats)
  # The menu stands still but for its ambient effects, which step 20 times a second: of 120 frames at 60 fps
  # about 40 change the picture, and only those are presented.
  set(still_csv ${PROJECT_BINARY_DIR}/render_still_menu.csv)
  add_test(NAME render_still_menu_run
    COMMAND ${xvfb} $<TARGET_FILE:quorvel> --data-dir ${PROJECT_BINARY_DIR}/render_still_data --frames 120
            --frame-stats ${still_csv})
  set_tests_properties(render_still_menu_run PROPERTIES FIXTURES_SETUP still_menu TIMEOUT 120 RESOURCE_LOCK xvfb
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;${no_driver_leaks}")
  add_test(NAME render_still_menu_check
    COMMAND ${CMAKE_COMMAND} -DFILE=${still_csv} -DFRAMES=120 -DMAX_PRESENTED=60 -DMIN_PRESENTED=20
            -P ${CMAKE_CURRENT_SOURCE_DIR}/render/FrameStats.cmake)
  set_tests_properties(render_still_menu_check PROPERTIES FIXTURES_REQUIRED still_menu)
  add_test(NAME render_moves_stored COMMAND quorvel save dump --data-dir ${moves_data})
  set_tests_properties(render_moves_stored PROPERTIES FIXTURES_REQUIRED moves_run
    PASS_REGULAR_EXPRESSION "\"Introduction\": \"{[^\n]*movesTaken[^\n]*:11")
else()
  add_test(NAME render_gl_under_xvfb COMMAND ${CMAKE_COMMAND} -E echo "xvfb-run is missing: GL render checks skipped")
  set_tests_properties(render_gl_under_xvfb PROPERTIES SKIP_REGULAR_EXPRESSION "skipped")
endif()
