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
