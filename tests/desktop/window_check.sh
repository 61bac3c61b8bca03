#!/bin/sh
# The game's window under a real window manager (openbox) on a 1366x768 screen, run inside xvfb-run:
# it opens inside the screen with its title bar, carries the desktop entry's class and an icon, F11
# switches full screen and back, and the size and place the player gives it (and maximised) come back
# next run. Usage: window_check.sh GAME APPID FOLDER
set -u
game=$1 appid=$2 dir=$3
rm -rf "$dir" && mkdir -p "$dir" && cd "$dir" || exit 1
export SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; kill "$wm" 2>/dev/null; exit 1; }
# Polls until the command prints what is expected (the window manager answers in its own time; up to 30 s on a
# loaded machine).
until_shows() {
  for _ in $(seq 300); do out=$(sh -c "$1" 2>/dev/null); [ "$out" = "$2" ] && return 0; sleep 0.1; done
  echo "  got: $out"; return 1
}
geometry() { xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}'; }
start() {
  "$game" --data-dir data & pid=$!
  id=""
  for _ in $(seq 150); do id=$(xdotool search --classname "$appid" 2>/dev/null | head -1); [ -n "$id" ] && break; sleep 0.1; done
  [ -n "$id" ] || fail "no window of class $appid"
  # Mapped and framed by the window manager.
  until_shows "xprop -id $id _NET_FRAME_EXTENTS | grep -c '= '" 1 || fail "the window manager never framed the window"
}
# A real key press (XTEST) into the focused window: a press sent to the window alone is synthetic, and SDL
# takes its modifiers from the keyboard's real state whenever the window gains focus, which the window
# manager gives it again after each switch, so a synthetic Alt could be dropped between Alt and Enter.
press() { xdotool windowactivate --sync "$id" >/dev/null 2>&1; xdotool key "$1"; }
stop() { kill -TERM "$pid"; wait "$pid"; status=$?; [ "$status" = 0 ] || fail "the game ended with status $status"; }

openbox >/dev/null 2>&1 & wm=$!
until_shows "xprop -root _NET_SUPPORTING_WM_CHECK | grep -c window" 1 || fail "openbox did not start"

# 1. A first run: inside the screen, title bar included; the desktop entry's class; an icon.
start
set -- $(geometry)
set -- "$@" $(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')  # left right top bottom
x=$1 y=$2 w=$3 h=$4 left=$5 right=$6 top=$7 bottom=$8
[ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + w + right)) -le 1366 ] && [ $((y + h + bottom)) -le 768 ] ||
  fail "the window's frame is not inside the 1366x768 screen: $x $y ${w}x$h, frame $left $right $top $bottom"
[ "$h" -gt "$w" ] && [ "$h" -le 692 ] || fail "not a portrait window of at most 90% of the screen's height: ${w}x$h"
xprop -id "$id" WM_CLASS | grep -q "\"$appid\", \"$appid\"" || fail "WM_CLASS is $(xprop -id "$id" WM_CLASS)"
xprop -id "$id" _NET_WM_ICON | grep -q "Icon (64 x 64)" || fail "no 64x64 window icon"
echo "first run: ${w}x$h at $x,$y, class $appid, icon"

# 2. F11 fills the screen and gives the window back; Alt+Enter does the same.
press F11
until_shows "xwininfo -id $id | awk '/Width|Height/{printf \"%s \", \$2}'" "1366 768 " || fail "F11 did not fill the screen"
press F11
until_shows "xwininfo -id $id | awk '/Width|Height/{printf \"%s \", \$2}'" "$w $h " || fail "F11 again did not give the window back"
press alt+Return
until_shows "xwininfo -id $id | awk '/Width|Height/{printf \"%s \", \$2}'" "1366 768 " || fail "Alt+Enter did not fill the screen"
press alt+Return
until_shows "xwininfo -id $id | awk '/Width|Height/{printf \"%s \", \$2}'" "$w $h " || fail "Alt+Enter again did not give the window back"
echo "F11 and Alt+Enter: full screen and back"

# 3. The player's size and place come back.
xdotool windowsize "$id" 500 600
xdotool windowmove "$id" 120 40
until_shows "xwininfo -id $id | awk '/Width|Height/{printf \"%s \", \$2}'" "500 600 " || fail "the window was not resized"
set -- $(geometry); moved="$1 $2"
stop
start
until_shows "xwininfo -id $id | awk '/Absolute upper-left|Width|Height/{printf \"%s \", \$NF}'" "$moved 500 600 " ||
  fail "the window did not come back as it was left ($moved 500 600)"
stop
echo "remembered: 500x600 at $moved"

# 4. Maximised comes back maximised, with its own size kept for when it is restored.
sed 's/"maximized":false/"maximized":true/' data/window.json > data/w && mv data/w data/window.json
start
until_shows "xprop -id $id _NET_WM_STATE | grep -c MAXIMIZED_HORZ" 1 || fail "not maximised"
stop
grep -q '"width":500,"height":600,"maximized":true' data/window.json || fail "after a maximised run: $(cat data/window.json)"
echo "maximised: restored and kept"

# 5. A file that makes no sense is set aside for the default window, with a warning, not a crash.
echo '{"x":"left"}' > data/window.json
"$game" --data-dir data --frames 5 2>err; [ $? = 0 ] || fail "a bad window.json stopped the game"
grep -q "window.json is not used" err || fail "no warning for a bad window.json: $(cat err)"
echo "bad file: default window"
kill "$wm"
echo "window checks passed"
