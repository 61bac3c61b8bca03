# The phones' graphics path: the same renderer and window tests, and the game's own screenshot, on a GLES 3.0
# context (Mesa under Xvfb offers one), so that GLES is tested and not assumed.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  set(gles_xvfb ${XVFB_RUN} -a -s "-screen 0 1600x1400x24 -noreset")
  add_test(NAME render_gles_under_xvfb COMMAND ${gles_xvfb} $<TARGET_FILE:test_render>
    --gtest_filter=GlRenderTest.*:WindowEventsTest.*:TouchPlayTest.*:BackgroundTest.*)
  set_tests_properties(render_gles_under_xvfb PROPERTIES FAIL_REGULAR_EXPRESSION "SKIPPED|FAILED" TIMEOUT 120
    RESOURCE_LOCK xvfb ENVIRONMENT "QUORVEL_TEST_GLES=1;ASAN_OPTIONS=detect_leaks=0")
  set(gles_shot ${PROJECT_BINARY_DIR}/render_introduction_gles.png)
  add_test(NAME render_gles_screenshot_run
    COMMAND ${gles_xvfb} $<TARGET_FILE:quorvel> --verbose --gles --data-dir ${PROJECT_BINARY_DIR}/render_gles_data
            --level Introduction --screenshot ${gles_shot} --frames 120)
  set_tests_properties(render_gles_screenshot_run PROPERTIES FIXTURES_SETUP render_gles_shot
    FIXTURES_REQUIRED render_quiet_background TIMEOUT 120
    RESOURCE_LOCK xvfb ENVIRONMENT "SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0"
    PASS_REGULAR_EXPRESSION "Drawing with OpenGL ES [3-9]")
  add_test(NAME render_gles_screenshot_check COMMAND $<TARGET_FILE:test_render> --gtest_filter=ScreenshotFile.*)
  set_tests_properties(render_gles_screenshot_check PROPERTIES FIXTURES_REQUIRED render_gles_shot
    ENVIRONMENT "QUORVEL_SCREENSHOT=${gles_shot}" FAIL_REGULAR_EXPRESSION "SKIPPED|FAILED")
endif()
