# Content assembles; the game behaves: src/content builds scenes out of the game's classes and defines none of
# its own, so that every scene class stands in src/game where a test can name it. Lists every class of
# src/content that derives from the engine's Component, and fails on any.
# Run as: cmake -DSOURCE_DIR=<checkout> -P cmake/ContentAssembles.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/content/*.h" "${SOURCE_DIR}/src/content/*.cpp")
set(faults "")
foreach(f ${files})
  file(STRINGS "${SOURCE_DIR}/src/${f}" lines REGEX "(class|struct)[ \t]+[A-Za-z0-9_]+[^;{]*:[^:;{]*(engine::)?Component[ \t]*({|$)")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    list(APPEND faults "src/${f}: ${line}")
  endforeach()
endforeach()
if(faults)
  string(REPLACE ";" "\n  " shown "${faults}")
  message(FATAL_ERROR "scene classes defined in src/content (move them to src/game/ui or src/game/fx):\n  ${shown}")
endif()
list(LENGTH files count)
message(STATUS "src/content defines no scene class (${count} files read)")
