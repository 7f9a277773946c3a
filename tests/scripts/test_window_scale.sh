#!/usr/bin/env bash
# The window scales: it opens at 1024 x 768, then resized its picture fits
# with its shape kept (black bars where the shapes differ) and a click lands
# on the game pixel drawn under it: a tool is picked and a plank placed and
# turned at scaled positions. Under a window manager F11 fills the screen and
# gives the window back, and a maximised window scales too.
set -u
. "$2/tests/scripts/window_lib.sh"
in_xvfb 150 1920x1080 xdotool xwininfo xprop import convert awk openbox wmctrl
start_game "$bin" "$src" "$tmp"

# The window's place and size, and where the 1024 x 768 picture sits in it.
# (xwininfo's absolute corner holds under a window manager's frame too.)
geometry() {
  local info
  info=$(xwininfo -id "$WID")
  WX=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
  WY=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
  WW=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
  WH=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
  if [ $((WW * 768)) -le $((WH * 1024)) ]; then
    VW=$WW; VH=$(((WW * 768 + 512) / 1024))
  else
    VH=$WH; VW=$(((WH * 1024 + 384) / 768))
  fi
  VX=$(((WW - VW) / 2)); VY=$(((WH - VH) / 2))
}
# The window point at the centre of game pixel (X, Y).
at() { echo "$((VX + ((2 * $1 + 1) * VW) / 2048)) $((VY + ((2 * $2 + 1) * VH) / 1536))"; }
gclick() { local p; p=$(at "$1" "$2"); click ${p% *} ${p#* } "${3:-1}"; }
gdark() { local p; p=$(at "$2" "$3"); dark "$1" ${p% *} ${p#* }; }
gpixel() { local p; p=$(at "$2" "$3"); pixel "$1" ${p% *} ${p#* }; }
# Waits until the window has taken a size other than the one it had.
resized() {
  local was="$WW"x"$WH"
  for _ in $(seq 1 40); do geometry; [ "$WW"x"$WH" != "$was" ] && { sleep 0.5; return 0; }; sleep 0.25; done
  fail "the window stayed $was"
}
# The editor as a placed, turned plank leaves it, wherever the picture is.
check_plank() {
  shot "$1"
  gdark "$1" 424 160 || fail "$1: no plank above the centre: $(gpixel "$1" 424 160)"
  gdark "$1" 418 198 || fail "$1: no turned plank at game (418, 198): $(gpixel "$1" 418 198)"
  gdark "$1" 433 204 && fail "$1: the plank does not look turned"
  [ "$(gpixel "$1" 200 400)" = "505050" ] || fail "$1: background expected at game (200, 400)"
}

geometry
[ "$WW"x"$WH" = 1024x768 ] || fail "the window opened at ${WW}x$WH, not 1024x768"

xdotool windowsize "$WID" 1600 900
resized
[ "$WW"x"$WH" = 1600x900 ] || fail "resized to ${WW}x$WH, not 1600x900"
[ "$VX $VW" = "200 1200" ] || fail "picture expected 1200 wide at 200, computed $VW at $VX"
shot scaled
[ "$(pixel scaled 100 450)" = "000000" ] || fail "no bar left of the picture: $(pixel scaled 100 450)"
[ "$(pixel scaled 1500 450)" = "000000" ] || fail "no bar right of the picture: $(pixel scaled 1500 450)"
[ "$(gpixel scaled 512 384)" = "505050" ] || fail "the picture's background is not at its centre"

# The plank tool, then map (210, 140): game (424, 174), a grid dot; select it, turn it 15 degrees.
gclick 50 180
p=$(at 424 174); move ${p% *} ${p#* }; sleep 0.15
gclick 424 174
gclick 424 174
gclick 424 174 2
sleep 0.3
check_plank scaled
keep_shot scaled window_scaled.png

# A window manager takes the window over: full screen and maximising are its to do.
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null' EXIT
for _ in $(seq 1 40); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.25; done
sleep 1
geometry
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
xdotool key F11
resized
[ "$WX,$WY" = 0,0 ] && [ "$WW"x"$WH" = 1920x1080 ] || fail "F11 gave ${WW}x$WH at $WX,$WY, not the whole 1920x1080 screen"
check_plank fullscreen
[ "$(pixel fullscreen 100 540)" = "000000" ] || fail "no bar left of the full-screen picture"
keep_shot fullscreen window_fullscreen.png

xdotool key F11
resized
[ "$WW"x"$WH" = 1600x900 ] || fail "F11 again gave ${WW}x$WH, not the 1600x900 window back"
check_plank windowed

wmctrl -i -r "$WID" -b add,maximized_vert,maximized_horz
resized
[ "$WW" -gt 1600 ] || fail "maximised to only ${WW}x$WH"
check_plank maximised

kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended by itself"
stop_game
echo ok
