# The Android project's manifest and resources packed, badged, signed and verified with Debian's tools.
add_test(NAME android_check COMMAND ${PROJECT_SOURCE_DIR}/scripts/android-check.sh ${PROJECT_BINARY_DIR})
set_tests_properties(android_check PROPERTIES TIMEOUT 120 PASS_REGULAR_EXPRESSION
  "launchable-activity: name='${QUORVEL_APP_ID}.QuorvelActivity'.*uses-gl-es: '0x30000'.*Verified using v2 scheme \\(APK Signature Scheme v2\\): true")
