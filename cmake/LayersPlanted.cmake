# The layer check must catch what it is for: a copy of src/ with one upward include planted at a time fails
# it, naming the file, and the copy as it is passes.
# Run as: cmake -DSOURCE_DIR=<checkout> -DWORK_DIR=<scratch folder> -P cmake/LayersPlanted.cmake
cmake_minimum_required(VERSION 3.25)
set(copy "${WORK_DIR}/layers-planted")
file(REMOVE_RECURSE "${copy}")
file(MAKE_DIRECTORY "${copy}")
file(COPY "${SOURCE_DIR}/src" DESTINATION "${copy}" FILES_MATCHING PATTERN "*.h" PATTERN "*.cpp" PATTERN "*.inc")

function(run_check out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${copy} -P ${SOURCE_DIR}/cmake/Layers.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

run_check(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the unplanted copy fails the layer check:\n${output}")
endif()

# file to plant | what it includes: each one an arrow that points up or across a floor, or SDL or GL outside
# the platform.
set(plants
  "engine/Planted.h|game/core/LevelData.h"
  "leveldoc/Planted.h|engine/Log.h"
  "solver/Planted.cpp|game/core/LevelData.h"
  "synth/Planted.cpp|game/save/Settings.h"
  "art/Planted.cpp|game/core/LevelData.h"
  "art/Planted.h|content/Content.h"
  "platform/store/Planted.cpp|game/save/SaveManager.h"
  "game/core/Planted.h|game/save/SaveManager.h"
  "game/core/Planted.cpp|solver/Solver.h"
  "game/save/Planted.cpp|game/flow/GameManager.h"
  "game/board/Planted.cpp|game/editor/EditorTools.h"
  "game/board/Planted.h|game/player/Player.h"
  "game/board/Planted.cpp|game/audio/AudioManager.h"
  "game/board/Planted.cpp|game/flow/GameManager.h"
  "game/audio/Planted.cpp|game/flow/LevelManager.h"
  "game/flow/Planted.h|platform/Paths.h"
  "game/ui/Planted.h|content/Content.h"
  "content/Planted.cpp|app/CommandLine.h"
  "game/newfolder/Planted.h|game/core/LevelData.h"
  "newfolder/Planted.h|engine/Log.h"
  "app/Planted.cpp|SDL2/SDL.h"
  "engine/Planted.cpp|epoxy/gl.h")
set(missed "")
foreach(plant ${plants})
  string(REPLACE "|" ";" pair "${plant}")
  list(GET pair 0 file)
  list(GET pair 1 target)
  get_filename_component(dir "${copy}/src/${file}" DIRECTORY)
  set(made_dir FALSE)
  if(NOT IS_DIRECTORY "${dir}")
    file(MAKE_DIRECTORY "${dir}")
    set(made_dir TRUE)
  endif()
  file(WRITE "${copy}/src/${file}" "// planted\n#include \"${target}\"\n")
  run_check(result output)
  file(REMOVE "${copy}/src/${file}")
  if(made_dir)
    file(REMOVE_RECURSE "${dir}")
  endif()
  string(FIND "${output}" "src/${file}" named)
  if(result EQUAL 0 OR named EQUAL -1)
    list(APPEND missed "src/${file} including ${target}")
  endif()
endforeach()
file(REMOVE_RECURSE "${copy}")
if(missed)
  string(REPLACE ";" "\n  " shown "${missed}")
  message(FATAL_ERROR "the layer check let these through:\n  ${shown}")
endif()
list(LENGTH plants count)
message(STATUS "the layer check refused all ${count} planted includes")
