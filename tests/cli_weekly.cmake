# The weekly commands end to end against a loopback HTTPS server (python3, openssl): update, list, playing a
# downloaded level by its key, the feed gone, an untrusted server, and usage errors.
add_test(NAME weekly_command_line
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/weekly/cli_check.sh $<TARGET_FILE:quorvel>
          ${CMAKE_CURRENT_BINARY_DIR}/weekly-cli ${CMAKE_CURRENT_SOURCE_DIR}/weekly)
set_tests_properties(weekly_command_line PROPERTIES PASS_REGULAR_EXPRESSION "all checks passed" TIMEOUT 120)
