# Run by `cmake --install`: writes the desktop entry with Exec and TryExec naming the installed program by
# its full path under the prefix of this install (QUORVEL_ENTRY_IN, QUORVEL_ENTRY_OUT and QUORVEL_BINDIR are
# set by the install step before).
set(bindir "${QUORVEL_BINDIR}")
if(NOT IS_ABSOLUTE "${bindir}")
  set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
endif()
set(exec "${bindir}/quorvel")
# A path of more than plain characters is quoted as the desktop entry format wants: inside the quotes " ` $
# and \ take a backslash, and every backslash is doubled again as the file's string escape.
if(NOT exec MATCHES "^[A-Za-z0-9_./+-]+$")
  string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\\\"" exec "${exec}")
  string(REPLACE "`" "\\\\`" exec "${exec}")
  string(REPLACE "$" "\\\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
file(READ "${QUORVEL_ENTRY_IN}" entry)
string(REPLACE "%QUORVEL_EXEC%" "${exec}" entry "${entry}")
set(out "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${QUORVEL_ENTRY_OUT}")
message(STATUS "Installing: ${out}")
file(WRITE "${out}" "${entry}")
