#!/usr/bin/env bash
# The Android project checked with the tools Debian ships (aapt, zipalign, apksigner, the platform's
# framework-res.apk): the manifest and resources are compiled into a resource APK as Gradle's merge would
# hand them over (package, version and SDK levels from app/build.gradle), its badging is printed, and it is
# aligned, signed with a throwaway key and verified. Usage: scripts/android-check.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/android-check.sh BUILD_DIR}
framework=/usr/share/android-framework-res/framework-res.apk
for tool in aapt zipalign apksigner keytool; do
  command -v "$tool" >/dev/null || { echo "android-check: $tool is missing (scripts/deps-test.txt lists its package)"; exit 1; }
done
[[ -f $framework ]] || { echo "android-check: no $framework (install android-framework-res)"; exit 1; }
[[ -f $build/android/res.stamp ]] || { echo "android-check: no launcher icons in $build/android/res (cmake --build --target android_res)"; exit 1; }

gradle=android/app/build.gradle
setting() { sed -n "s/^ *$1 *'\{0,1\}\([^' ]*\)'\{0,1\} *$/\1/p" "$gradle" | head -n1; }
app_id=$(setting applicationId)
min_sdk=$(setting minSdk)
target_sdk=$(setting targetSdk)
version_code=$(setting versionCode)
version_name=$(setting versionName)
for v in app_id min_sdk target_sdk version_code version_name; do
  [[ -n ${!v} ]] || { echo "android-check: $v not found in $gradle"; exit 1; }
done

work=$build/android/check
rm -rf "$work"
mkdir -p "$work"
# What Gradle's manifest merger adds from build.gradle: the package name, the version and the SDK levels.
sed -e "s|<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\">|<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" package=\"$app_id\" android:versionCode=\"$version_code\" android:versionName=\"$version_name\">\n    <uses-sdk android:minSdkVersion=\"$min_sdk\" android:targetSdkVersion=\"$target_sdk\" />|" \
  android/app/src/main/AndroidManifest.xml > "$work/AndroidManifest.xml"
grep -q "package=\"$app_id\"" "$work/AndroidManifest.xml" || { echo "android-check: the manifest's root element is not as expected"; exit 1; }

aapt package -f -M "$work/AndroidManifest.xml" -S android/app/src/main/res -S "$build/android/res" -I "$framework" \
  --auto-add-overlay -F "$work/resources.apk"
aapt dump badging "$work/resources.apk"

zipalign -f 4 "$work/resources.apk" "$work/aligned.apk"
keytool -genkeypair -keystore "$work/throwaway.jks" -storepass throwaway -keypass throwaway -alias throwaway \
  -keyalg RSA -keysize 2048 -validity 1 -dname "CN=quorvel android-check" >/dev/null 2>&1
apksigner sign --ks "$work/throwaway.jks" --ks-pass pass:throwaway --key-pass pass:throwaway \
  --min-sdk-version "$min_sdk" --out "$work/signed.apk" "$work/aligned.apk"
apksigner verify --min-sdk-version "$min_sdk" --verbose "$work/signed.apk"
echo "android-check: $work/signed.apk packed, signed and verified"
