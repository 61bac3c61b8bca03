# The Android project's manifest and resources packed, badged, signed and verified with Debian's tools.
add_test(NAME android_check COMMAND ${PROJECT_SOURCE_DIR}/scripts/android-check.sh ${PROJECT_BINARY_DIR})
set_tests_properties(android_check PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION
  "launchable-activity: name='${QUORVEL_APP_ID}.QuorvelActivity'.*uses-gl-es: '0x30000'.*Verified using v2 scheme \\(APK Signature Scheme v2\\): true")

# The phone's HTTP client: its Java helper compiled with the JDK and run against a loopback server, then the
# native client (src/platform/http/AndroidHttpClient.cpp, built for Android alone) driven through JNI in the
# JDK's JVM, with SDL's two Android calls stood in by the test.
find_package(Java 11 REQUIRED COMPONENTS Development)
# The JVM of the JDK whose javac compiles the helper (Debian sets no JAVA_HOME).
if(NOT JAVA_HOME)
  get_filename_component(javac_real ${Java_JAVAC_EXECUTABLE} REALPATH)
  get_filename_component(JAVA_HOME ${javac_real}/../.. ABSOLUTE)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
set(QUORVEL_ANDROID_CLASSES ${PROJECT_BINARY_DIR}/android-classes)
set(ANDROID_JAVA_SOURCES ${PROJECT_SOURCE_DIR}/android/app/src/main/java/org/example/quorvel/HttpDownload.java
  ${CMAKE_CURRENT_LIST_DIR}/android/HttpDownloadTest.java)
add_custom_command(OUTPUT ${QUORVEL_ANDROID_CLASSES}/org/example/quorvel/HttpDownloadTest.class
  COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror -d ${QUORVEL_ANDROID_CLASSES} ${ANDROID_JAVA_SOURCES}
  DEPENDS ${ANDROID_JAVA_SOURCES}
  COMMENT "Compiling the Android HTTP helper and its test")
add_custom_target(android_java_classes ALL DEPENDS ${QUORVEL_ANDROID_CLASSES}/org/example/quorvel/HttpDownloadTest.class)
add_test(NAME android_http_download
  COMMAND ${Java_JAVA_EXECUTABLE} -cp ${QUORVEL_ANDROID_CLASSES} org.example.quorvel.HttpDownloadTest)
set_tests_properties(android_http_download PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION "all passed")

# The JVM handles its own SIGSEGVs, which AddressSanitizer would take for crashes: not in the sanitizer builds.
if(NOT CMAKE_BUILD_TYPE MATCHES "^(Asan|Fuzz)$")
  add_executable(test_android_http ${CMAKE_CURRENT_LIST_DIR}/android/native/AndroidHttpClientTest.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/http/AndroidHttpClient.cpp ${CMAKE_CURRENT_LIST_DIR}/support/main.cpp)
  target_include_directories(test_android_http PRIVATE ${JNI_INCLUDE_DIRS})
  target_link_libraries(test_android_http PRIVATE quorvel_engine ${JAVA_JVM_LIBRARY} GTest::gtest Threads::Threads)
  target_compile_definitions(test_android_http PRIVATE QUORVEL_ANDROID_CLASSES="${QUORVEL_ANDROID_CLASSES}")
  add_dependencies(test_android_http android_java_classes)
  gtest_discover_tests(test_android_http DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
endif()
