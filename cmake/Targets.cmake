# Libraries by layer; sources are picked up by folder so that a new file needs no edit here.
# Dependencies point down only: app -> content -> game -> engine; platform implements engine interfaces.

function(quorvel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# The sources of a library are the .cpp files of its folder (and of the folder's own subfolders with
# RECURSE), so that a new file needs no edit here.
function(quorvel_folder_sources out folder)
  cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  else()
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The level document (tiles, the level, plain names, the packs, the weekly feed document): standard library
# and JSON only, so the solver and the level tools use it without the engine.
quorvel_folder_sources(LEVELDOC_SOURCES leveldoc)
quorvel_library(quorvel_leveldoc SOURCES ${LEVELDOC_SOURCES} LINK nlohmann_json::nlohmann_json)

# What the build adds to the shipped assets lives in one folder beside the levels: the font copied from
# fonts-dejavu-core with its licence. The game reads both folders through one door (engine/ShippedFiles).
set(QUORVEL_BUILT_ASSETS_DIR ${PROJECT_BINARY_DIR}/assets)
set(QUORVEL_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "The TTF shipped as the game's font")
set(QUORVEL_FONT_LICENCE /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH "The licence shipped beside the font")
if(NOT ANDROID)  # the APK packs the desktop build's copy (android/app/build.gradle)
  configure_file(${QUORVEL_FONT_FILE} ${QUORVEL_BUILT_ASSETS_DIR}/fonts/DejaVuSans.ttf COPYONLY)
  configure_file(${QUORVEL_FONT_LICENCE} ${QUORVEL_BUILT_ASSETS_DIR}/fonts/LICENSE-DejaVu.txt COPYONLY)
endif()

quorvel_folder_sources(ENGINE_SOURCES engine)
quorvel_library(quorvel_engine SOURCES ${ENGINE_SOURCES} LINK glm::glm nlohmann_json::nlohmann_json)
# Programs run from the build tree (tests, benchmarks) find the assets without being told.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/engine/ShippedFiles.cpp PROPERTIES COMPILE_DEFINITIONS
  "QUORVEL_SOURCE_ASSETS_DIR=\"${PROJECT_SOURCE_DIR}/assets\";QUORVEL_BUILT_ASSETS_DIR=\"${QUORVEL_BUILT_ASSETS_DIR}\"")

# The solver needs only the level document, so the level tools and the game share one copy of it.
quorvel_folder_sources(SOLVER_SOURCES solver)
quorvel_library(quorvel_solver SOURCES ${SOLVER_SOURCES} LINK quorvel_leveldoc Threads::Threads)

quorvel_folder_sources(GAME_SOURCES game RECURSE)
quorvel_library(quorvel_game SOURCES ${GAME_SOURCES} LINK quorvel_engine quorvel_leveldoc quorvel_solver)

# Build settings reach the code through one generated file, never through logs or headers.
configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildSettings.cpp.in ${PROJECT_BINARY_DIR}/generated/BuildSettings.cpp @ONLY)
# The services without a window (store, crypto, http, ads, game services, paths) and the SDL/GL front end.
file(GLOB_RECURSE PLATFORM_SERVICE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/*.cpp)
list(FILTER PLATFORM_SERVICE_SOURCES EXCLUDE REGEX "/platform/sdl/")
if(NOT ANDROID)
  # The phone's HTTP client needs JNI; the desktop builds it only in its test (tests/cli_android.cmake).
  list(FILTER PLATFORM_SERVICE_SOURCES EXCLUDE REGEX "/platform/http/AndroidHttpClient")
endif()
if(QUORVEL_PORTABLE_ONLY)
  # The store, its cipher and the local stand-ins for adverts and game services; no SDL paths, no network.
  list(FILTER PLATFORM_SERVICE_SOURCES INCLUDE REGEX "/platform/(store|crypto|ads|gameservices)/")
  quorvel_library(quorvel_platform_services SOURCES ${PLATFORM_SERVICE_SOURCES} ${PROJECT_BINARY_DIR}/generated/BuildSettings.cpp
    LINK quorvel_engine PkgConfig::SQLITE3 PkgConfig::NETTLE)
else()
  quorvel_library(quorvel_platform_services SOURCES ${PLATFORM_SERVICE_SOURCES} ${PROJECT_BINARY_DIR}/generated/BuildSettings.cpp
    LINK quorvel_engine PkgConfig::SQLITE3 PkgConfig::NETTLE PkgConfig::SDL2 ${CMAKE_DL_LIBS})
  # libcurl is opened at run time, when the first download is asked for: its headers only at build time.
  target_include_directories(quorvel_platform_services PRIVATE ${CURL_INCLUDE_DIRS})
  file(GLOB SDL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/sdl/*.cpp)
  quorvel_library(quorvel_platform_sdl SOURCES ${SDL_SOURCES}
    LINK quorvel_engine PkgConfig::SDL2 PkgConfig::EPOXY)
  if(NOT ANDROID)
    # The renderer and the window as the Android build compiles them: against the GLES 3 headers (libgles-dev,
    # which libsdl2-dev brings), without libepoxy. Compiled only, so that a desktop-only GL call fails here.
    add_library(quorvel_gles3_headers_check OBJECT ${PROJECT_SOURCE_DIR}/src/platform/sdl/GlRenderer.cpp
      ${PROJECT_SOURCE_DIR}/src/platform/sdl/SdlWindow.cpp)
    target_compile_definitions(quorvel_gles3_headers_check PRIVATE QUORVEL_GLES3_HEADERS)
    target_link_libraries(quorvel_gles3_headers_check PRIVATE quorvel_engine PkgConfig::SDL2)
  endif()
  add_library(quorvel_platform INTERFACE)
  target_link_libraries(quorvel_platform INTERFACE quorvel_platform_services quorvel_platform_sdl)
endif()

# Sounds and music made in code; they reach the engine only to hand over clips and write sound files.
quorvel_folder_sources(SYNTH_SOURCES synth)
quorvel_library(quorvel_synth SOURCES ${SYNTH_SOURCES} LINK quorvel_engine)
# Pictures drawn in code (src/art) need cairo, which the game does not link: the build runs the art code as a
# tool (quorvel-pictures, below) that bakes them into PNGs. The game keeps only the colours and image type.
set(ART_COLOR_SOURCES ${PROJECT_SOURCE_DIR}/src/art/ArtColors.cpp)
quorvel_folder_sources(ART_SOURCES art)
list(REMOVE_ITEM ART_SOURCES ${ART_COLOR_SOURCES})
quorvel_library(quorvel_art_colors SOURCES ${ART_COLOR_SOURCES})
if(NOT ANDROID)
  quorvel_library(quorvel_art SOURCES ${ART_SOURCES} LINK quorvel_art_colors quorvel_engine PkgConfig::CAIRO)
endif()
quorvel_library(quorvel_assets LINK quorvel_art_colors quorvel_synth)
quorvel_folder_sources(CONTENT_SOURCES content RECURSE)
quorvel_library(quorvel_content SOURCES ${CONTENT_SOURCES} LINK quorvel_game quorvel_assets)

file(GLOB APP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/*.cpp)
if(APP_SOURCES AND ANDROID)
  # SDL's Java activity loads the game as libmain.so and calls its main(), which SDL's header names SDL_main.
  add_library(main SHARED ${APP_SOURCES})
  target_link_libraries(main PRIVATE quorvel_content quorvel_platform android log)
  target_compile_definitions(main PRIVATE QUORVEL_VERSION="${PROJECT_VERSION}")
elseif(APP_SOURCES AND NOT QUORVEL_PORTABLE_ONLY)
  add_executable(quorvel ${APP_SOURCES})
  target_link_libraries(quorvel PRIVATE quorvel_content quorvel_platform)
  target_compile_definitions(quorvel PRIVATE QUORVEL_VERSION="${PROJECT_VERSION}"
    QUORVEL_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets" QUORVEL_BUILT_ASSETS_DIR="${QUORVEL_BUILT_ASSETS_DIR}")
endif()

if(TARGET quorvel)
  # The pictures, drawn on the build machine into the built assets (which install with the rest, and which
  # the Android project packs): each texture a PNG, and pictures/index.json naming the sprites on them. The
  # tool relinks when the art code changes, and so draws again.
  add_executable(quorvel-pictures ${PROJECT_SOURCE_DIR}/tools/quorvel_pictures.cpp)
  target_link_libraries(quorvel-pictures PRIVATE quorvel_content quorvel_art quorvel_platform_sdl PkgConfig::SDL2)
  add_custom_command(OUTPUT ${QUORVEL_BUILT_ASSETS_DIR}/pictures/index.json
    COMMAND quorvel-pictures ${QUORVEL_BUILT_ASSETS_DIR}
    DEPENDS quorvel-pictures
    COMMENT "Drawing the game's pictures")
  add_custom_target(quorvel_pictures ALL DEPENDS ${QUORVEL_BUILT_ASSETS_DIR}/pictures/index.json)
  add_dependencies(quorvel quorvel_pictures)
endif()

if(EXISTS ${PROJECT_SOURCE_DIR}/tools/quorvel_levels.cpp AND NOT ANDROID)
  add_executable(quorvel-levels ${PROJECT_SOURCE_DIR}/tools/quorvel_levels.cpp)
  target_link_libraries(quorvel-levels PRIVATE quorvel_solver quorvel_engine)
  target_compile_definitions(quorvel-levels PRIVATE QUORVEL_VERSION="${PROJECT_VERSION}")
endif()

set(QUORVEL_ASSETS_DIR ${PROJECT_SOURCE_DIR}/assets)

if(QUORVEL_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests)
endif()
if(QUORVEL_BUILD_BENCH)
  add_subdirectory(bench)
endif()
