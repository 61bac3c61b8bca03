# Every library the project uses, all from Debian packages (scripts/deps.txt for the game, scripts/deps-test.txt for the tests).
if(ANDROID)
  # The NDK build has no pkg-config and no Debian packages: android/app/jni/CMakeLists.txt builds each library
  # from source (SDL2's family, SQLite's amalgamation, nettle; nlohmann-json and GLM as headers) and the game's
  # build links them under the names it uses everywhere.
  find_package(Threads REQUIRED)
  foreach(name SDL2 EPOXY SQLITE3 NETTLE)
    add_library(PkgConfig::${name} INTERFACE IMPORTED)
  endforeach()
  target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer SDL2_image::SDL2_image)
  # No loader on a phone: the GLES 3 and EGL libraries of the platform.
  target_link_libraries(PkgConfig::EPOXY INTERFACE GLESv3 EGL)
  target_link_libraries(PkgConfig::SQLITE3 INTERFACE sqlite3)
  target_link_libraries(PkgConfig::NETTLE INTERFACE nettle)
  # The web client opens libcurl at run time and needs only its headers to build; a phone has no libcurl,
  # so its downloads fail with a log line until the platform's own client stands in (docs/android.md).
  set(CURL_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/curl/include)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(Threads REQUIRED)
if(NOT QUORVEL_PORTABLE_ONLY)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
endif()
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
if(QUORVEL_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(QUORVEL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
