#!/bin/sh
# Installs the build into a fresh prefix, moves that prefix elsewhere, and plays from there with the working
# folder empty: the installed program must find its own levels, and the desktop files must validate.
# usage: InstallAndPlay.sh CMAKE BUILD_DIR APP_ID PROBE_LEVEL
set -eu
cmake=$1 build=$2 app=$3 probe=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# As `make install` does: stripped programs.
"$cmake" --install "$build" --prefix "$tmp/prefix" --strip >/dev/null
for p in quorvel quorvel-levels; do
  readelf -S "$tmp/prefix/bin/$p" | grep -q '\.debug_info' && fail "bin/$p is not stripped"
done
# The desktop entry starts the program of this prefix, whatever PATH holds, and carries the window's class.
exec_line=$(grep '^Exec=' "$tmp/prefix/share/applications/$app.desktop")
[ "$exec_line" = "Exec=$tmp/prefix/bin/quorvel" ] || fail "the desktop entry says $exec_line"
grep -q "^StartupWMClass=$app$" "$tmp/prefix/share/applications/$app.desktop" || fail "no StartupWMClass=$app"
mv "$tmp/prefix" "$tmp/moved"
root=$tmp/moved
for f in bin/quorvel bin/quorvel-levels share/quorvel/assets/levels/Introduction.txt \
         share/applications/$app.desktop share/metainfo/$app.metainfo.xml; do
  [ -e "$root/$f" ] || fail "missing $f"
done

# Icons at every usual size, each a PNG of exactly that size (width and height from the IHDR chunk).
for n in 16 24 32 48 64 128 256 512; do
  icon=$root/share/icons/hicolor/${n}x${n}/apps/$app.png
  [ -f "$icon" ] || fail "missing ${n}x${n} icon"
  size=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$size" = "${n}x${n}" ] || fail "${n}x${n} icon is $size"
done
grep -q "^Icon=$app$" "$root/share/applications/$app.desktop" || fail "desktop entry names another icon"
desktop-file-validate "$root/share/applications/$app.desktop" || fail "desktop entry does not validate"
appstreamcli validate --no-net "$root/share/metainfo/$app.metainfo.xml" || fail "metainfo does not validate"
grep -q '<url type="homepage">https://' "$root/share/metainfo/$app.metainfo.xml" || fail "metainfo has no home page"
[ "$(grep -c '<image>https://[^<]*\.png</image>' "$root/share/metainfo/$app.metainfo.xml")" -ge 3 ] || fail "metainfo lists no screenshots"

mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
# A shipped level, played by the installed program.
out=$("$root/bin/quorvel" --headless --level Introduction --moves RUULUURUULL)
echo "$out"
echo "$out" | grep -q '"completed":true,"x":1,"y":7,"moves":11,' || fail "Introduction did not complete"
# A level that exists only in the installed tree: found there, not in the source tree the build came from.
cp "$probe" "$root/share/quorvel/assets/levels/InstalledProbe.txt"
out=$("$root/bin/quorvel" --headless --level InstalledProbe --moves RRRR)
echo "$out"
echo "$out" | grep -q '"completed":true' || fail "the installed levels folder is not the one played"
"$root/bin/quorvel-levels" verify "$root/share/quorvel/assets/levels" >/dev/null || fail "installed levels do not verify"
# A run without a window opens no picture: with every baked PNG garbled it still plays, and says nothing
# about pictures even in its full log.
for png in "$root"/share/quorvel/assets/pictures/*.png; do echo garbled >"$png"; done
out=$("$root/bin/quorvel" --headless --verbose --level Introduction --moves RUULUURUULL --hint 2>"$tmp/log")
echo "$out" | grep -q '"completed":true' || fail "Introduction did not complete with the pictures garbled"
grep -i picture "$tmp/log" && fail "a headless run spoke of pictures"
rm "$tmp/log"
[ -z "$(ls -A "$tmp/elsewhere")" ] || fail "the run wrote into the working folder"
echo "installed and played from $root"
