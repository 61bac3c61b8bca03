#!/bin/sh
# screenshots.sh GAME OUTDIR: the pictures the software centre shows (the metainfo lists them), made by the
# game itself through a scripted first session in a window on a virtual display: menu.png, level.png and
# packs.png. Publish them under the build setting QUORVEL_SCREENSHOT_URL.
set -eu
game=$1 out=$2
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/session.txt" <<SCRIPT
expect-scene MainMenu
press Close
wait 0.5
shot $out/menu.png
press Play
expect-level Introduction
moves RUULU
wait 0.5
shot $out/level.png
moves URUULL
press Continue
press Pause
press Level choice
expect-scene MobileLevelSelect
press Back
wait 0.5
shot $out/packs.png
SCRIPT
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1600x24 -noreset" \
  "$game" --windowed 720x1560 --data-dir "$work/data" --script "$work/session.txt"
echo "screenshots in $out: menu.png level.png packs.png"
