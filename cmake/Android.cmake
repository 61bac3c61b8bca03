# What the Android project takes from the desktop build: the launcher icons drawn by the art code, written
# into build/<preset>/android/res (`make android-res`; `make android-check` packs and checks them).
add_executable(quorvel-android-res ${PROJECT_SOURCE_DIR}/tools/quorvel_android_res.cpp)
target_link_libraries(quorvel-android-res PRIVATE quorvel_art)
set(android_res_dir ${PROJECT_BINARY_DIR}/android/res)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/android/res.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${android_res_dir}
  COMMAND quorvel-android-res ${android_res_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/android/res.stamp
  DEPENDS quorvel-android-res
  COMMENT "Drawing the Android launcher icons")
add_custom_target(android_res ALL DEPENDS ${PROJECT_BINARY_DIR}/android/res.stamp)
