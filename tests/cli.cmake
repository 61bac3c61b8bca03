# Command-line checks: the level tools over the shipped levels and over broken documents.
add_test(NAME levels_verify_shipped COMMAND quorvel-levels verify ${PROJECT_SOURCE_DIR}/assets/levels)
add_test(NAME levels_verify_reports_bad_documents COMMAND quorvel-levels verify ${CMAKE_CURRENT_SOURCE_DIR}/solver/levels)
set_tests_properties(levels_verify_reports_bad_documents PROPERTIES
  PASS_REGULAR_EXPRESSION "not_json  FAIL  The level is not valid JSON.*fail [1-9]")
add_test(NAME levels_usage_error COMMAND quorvel-levels frobnicate)
set_tests_properties(levels_usage_error PROPERTIES WILL_FAIL TRUE)
# The graph figures of every shipped level, the packs' curves and the level targets, as JSON.
add_test(NAME levels_verify_json COMMAND quorvel-levels verify --json ${PROJECT_SOURCE_DIR}/assets/levels)
set_tests_properties(levels_verify_json PROPERTIES
  PASS_REGULAR_EXPRESSION "\"silent\": [0-9]+.*\"spearmanMistakes\": [-0-9.]+.*\"target\": \"all verified, par optimal\",\n *\"ok\": true")
