# The portable build's own checks (the arm64 cross build runs them under qemu): the level tools over the
# shipped levels, and the shipped levels' record compared with the host build's.
add_test(NAME levels_verify_shipped COMMAND quorvel-levels verify ${PROJECT_SOURCE_DIR}/assets/levels)
add_test(NAME levels_verify_reports_bad_documents COMMAND quorvel-levels verify ${CMAKE_CURRENT_SOURCE_DIR}/solver/levels)
set_tests_properties(levels_verify_reports_bad_documents PROPERTIES
  PASS_REGULAR_EXPRESSION "not_json  FAIL  The level is not valid JSON.*fail [1-9]")
set(QUORVEL_HOST_REPLAYS "" CACHE FILEPATH "The host build's shipped-replays.txt, for the cross build to compare with")
if(QUORVEL_HOST_REPLAYS AND TARGET test_replays)
  target_compile_definitions(test_replays PRIVATE QUORVEL_HOST_REPLAYS="${QUORVEL_HOST_REPLAYS}")
endif()
# Tests that start the level tools themselves must go through the emulator too.
if(CMAKE_CROSSCOMPILING_EMULATOR AND TARGET test_solver)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " runner)
  target_compile_definitions(test_solver PRIVATE QUORVEL_TOOL_RUNNER="${runner}")
endif()
