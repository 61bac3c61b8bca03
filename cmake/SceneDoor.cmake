# One doorway between scenes: outside the engine only game/flow/SceneDoor.cpp loads a scene or clears the
# level state, so every scene change clears it. Lists every other place that does, and fails on any.
# Run as: cmake -DSOURCE_DIR=<checkout> -P cmake/SceneDoor.cmake
cmake_minimum_required(VERSION 3.25)
set(door "game/flow/SceneDoor.cpp")
# LevelData declares and defines the clearing; the engine's harness loads scenes for its own programs.
set(exempt "game/core/LevelData.h" "game/core/LevelData.cpp")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
set(faults "")
foreach(f ${files})
  if(f MATCHES "^engine/" OR f STREQUAL door OR f IN_LIST exempt)
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/src/${f}" lines
       REGEX "SceneManager::LoadScene(Now)?[ \t]*\\(|harness\\.LoadScene[ \t]*\\(|ClearDataForNextLevel[ \t]*\\(")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    list(APPEND faults "src/${f}: ${line}")
  endforeach()
endforeach()
if(faults)
  string(REPLACE ";" "\n  " shown "${faults}")
  message(FATAL_ERROR "scene changes that pass by src/${door}:\n  ${shown}")
endif()
message(STATUS "every scene change goes through src/${door}")
