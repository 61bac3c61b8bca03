# Checks the include graph of src/ against its floors and prints it. Each folder of src/ (and each folder
# of src/game and src/platform) may include only what its floor names below; a folder on no floor fails
# too, so a new one is placed here on purpose. Inside src/game the folders stand in GAME_ORDER, each one
# including only folders before it, which also rules out cycles. The board stands below audio and the
# player: board objects reach the token through core's player interface, sound through the rule hooks, and
# the level's end through core's LevelSolved event, so they include neither the player nor audio; the board
# loader reaches the level cursor (editor flag, level loader) through core's LevelCursor, so the board stands
# below flow too, and so does audio, which asks the same cursor for the pack whose song it plays. Only
# src/platform includes SDL or GL headers.
# Run as: cmake -DSOURCE_DIR=<checkout> -P cmake/Layers.cmake
cmake_minimum_required(VERSION 3.25)
set(GAME_ORDER core save services weekly board audio flow player play editor ui fx)

# What each part may include besides itself. "game" stands for the game folders that GAME_ORDER allows;
# a part named whole (game/core) is held to its own line instead of its folder's.
set(MAY_engine "")
set(MAY_leveldoc "")                       # standard library and JSON only: the level tools use it alone
set(MAY_solver leveldoc)                   # no engine, no game: the tools link it
set(MAY_synth engine)                      # sounds made in code; one header hands them to the engine
set(MAY_art engine)                        # pictures drawn in code; one header hands them to the engine
set(MAY_platform engine)                   # the real services behind the engine's interfaces
set(MAY_game engine leveldoc solver game)  # never platform, content or app
set(MAY_game/core engine leveldoc)         # the rules: the ground floor of the game
set(MAY_content engine leveldoc synth art game)
set(MAY_app engine leveldoc game content platform)

# The part a path under src/ belongs to: "game/<folder>", "platform/<folder>" (or "platform" for its own
# files), else its first folder. Empty for a path that names no folder of src/.
function(part_of path out)
  set(result "")
  if(path MATCHES "^(game)/([A-Za-z0-9_]+)/")
    set(result "game/${CMAKE_MATCH_2}")
  elseif(path MATCHES "^platform/([A-Za-z0-9_]+)/")
    set(result "platform/${CMAKE_MATCH_1}")
  elseif(path MATCHES "^([A-Za-z0-9_]+)/")
    if(IS_DIRECTORY "${SOURCE_DIR}/src/${CMAKE_MATCH_1}")
      set(result "${CMAKE_MATCH_1}")
    endif()
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Whether part `from` may include part `to`.
function(allowed from to out)
  set(ok FALSE)
  string(REGEX REPLACE "/.*" "" fromTop "${from}")
  string(REGEX REPLACE "/.*" "" toTop "${to}")
  if(from STREQUAL to OR (fromTop STREQUAL "platform" AND toTop STREQUAL "platform"))
    set(ok TRUE)
  elseif(DEFINED MAY_${fromTop})
    set(may ${MAY_${fromTop}})
    if(DEFINED MAY_${from})
      set(may ${MAY_${from}})
    endif()
    if(toTop STREQUAL "game" AND "game" IN_LIST may)
      if(fromTop STREQUAL "game")
        # Inside the game: only folders that stand before this one.
        string(REGEX REPLACE "^game/" "" mine "${from}")
        string(REGEX REPLACE "^game/" "" theirs "${to}")
        list(FIND GAME_ORDER ${mine} mineAt)
        list(FIND GAME_ORDER ${theirs} theirsAt)
        if(mineAt GREATER_EQUAL 0 AND theirsAt GREATER_EQUAL 0 AND theirsAt LESS mineAt)
          set(ok TRUE)
        endif()
      else()
        set(ok TRUE)
      endif()
    elseif(NOT toTop STREQUAL "game" AND toTop IN_LIST may)
      set(ok TRUE)
    endif()
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.inc")
set(parts "")
set(faults "")
foreach(f ${files})
  part_of("${f}" mine)
  if(NOT mine)
    continue()
  endif()
  string(REGEX REPLACE "/.*" "" mineTop "${mine}")
  if(NOT DEFINED MAY_${mineTop})
    list(APPEND faults "src/${f}: src/${mineTop} stands on no floor (name what it may include in cmake/Layers.cmake)")
    continue()
  endif()
  if(mineTop STREQUAL "game")
    string(REGEX REPLACE "^game/" "" folder "${mine}")
    if(NOT folder IN_LIST GAME_ORDER)
      list(APPEND faults "src/${f}: src/${mine} is not in GAME_ORDER (place it in cmake/Layers.cmake)")
      continue()
    endif()
  endif()
  if(NOT mine IN_LIST parts)
    list(APPEND parts ${mine})
    set(uses_${mine} "")
  endif()
  # SDL and the GL headers stay behind the platform: the rest of src/ asks the platform for what it needs.
  if(NOT mineTop STREQUAL "platform")
    file(STRINGS "${SOURCE_DIR}/src/${f}" system REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL2/|SDL[_.]|epoxy/|GLES[0-9]*/|GL/)")
    foreach(line ${system})
      string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" unused "${line}")
      list(APPEND faults "src/${f} includes ${CMAKE_MATCH_1}: only src/platform talks to SDL and GL")
    endforeach()
  endif()
  file(STRINGS "${SOURCE_DIR}/src/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${lines})
    string(REGEX MATCH "\"([^\"]+)\"" unused "${line}")
    part_of("${CMAKE_MATCH_1}" theirs)
    if(NOT theirs OR theirs STREQUAL mine)
      continue()
    endif()
    list(APPEND uses_${mine} ${theirs})
    allowed(${mine} ${theirs} ok)
    if(NOT ok)
      list(APPEND faults "src/${f} includes ${CMAKE_MATCH_1}: src/${mine} may not include src/${theirs}")
    endif()
  endforeach()
endforeach()

list(SORT parts)
foreach(part ${parts})
  list(REMOVE_DUPLICATES uses_${part})
  list(SORT uses_${part})
  string(REPLACE ";" " " shown "${uses_${part}}")
  message(STATUS "${part} -> ${shown}")
endforeach()
if(faults)
  list(REMOVE_DUPLICATES faults)
  string(REPLACE ";" "\n  " shown "${faults}")
  message(FATAL_ERROR "src/'s layers are broken:\n  ${shown}")
endif()
string(REPLACE ";" " < " order "${GAME_ORDER}")
message(STATUS "src/ keeps its floors; src/game's folders keep their order: ${order}")
