#!/usr/bin/env bash
# The CPU the game itself uses in a real window under Xvfb, as a share of one
# core (user and system time of all its threads over wall time), in four
# states:
#   idle in the editor;
#   playing with nothing moving: the first shipped level (001) played
#     untouched, once its beam has reached its length;
#   playing level 012 with its solution's presses at their ticks, over the
#     6 s in which the solution plays out (beams growing and turning, bombs
#     heating and going off, the ball thrown into its basket);
#   the same at full screen on a 1920 x 1080 display (under a window
#     manager, which full screen needs).
#   bench/game_cpu.sh BIN_DIR SOURCE_DIR [SECONDS]
#     prints cpu_idle_editor_pct=P, cpu_playing_still_pct=P (SECONDS each, 10
#     by default), cpu_playing_moving_pct=P and cpu_fullscreen_moving_pct=P
# The window's drawing is what the engine chooses (under Xvfb the software
# path); ZENGL_RENDERER=gpu or software forces either.
set -u
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
seconds=${3:-10}
for tool in xvfb-run xdotool xwininfo xprop import convert openbox; do
  command -v "$tool" >/dev/null || { echo "game_cpu: $tool is missing, skipped"; exit 0; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/lib.sh" <<'LIB'
set -u
. "$src/tests/scripts/window_lib.sh"
# Clock ticks of CPU the game has used, all threads.
ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }
# Share of a core over $1 seconds of wall time, in per cent.
measure() {
  local t0 t1 w0 w1
  t0=$(ticks); w0=$(date +%s.%N)
  sleep "$1"
  t1=$(ticks); w1=$(date +%s.%N)
  awk -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v w0="$w0" -v w1="$w1" \
    'BEGIN { printf "%.1f", 100 * t / hz / (w1 - w0) }'
}
# The level list's button for the shipped level file $1 (five a row, 84 px
# apart from (344, 256)), as "X Y".
entry() {
  local i
  i=$(ls "$GAME_TMP/game/data/level" | grep -i '\.map$' | sort -f | grep -n -x -F "$1" | cut -d: -f1)
  [ -n "$i" ] || fail "no $1 among the shipped levels"
  echo "$((344 + 84 * ((i - 1) % 5))) $((256 + 84 * ((i - 1) / 5)))"
}
# Opens level file $1 through the menus, the window at its own size.
open_level() {
  local at
  at=$(entry "$1")
  click 90 32     # "Меню"
  click 512 388   # "Открыть"
  sleep 0.3
  click ${at% *} ${at#* }
  sleep 0.5
}
# The window point of game pixel ($1, $2): the window at its own size unless
# VW (the picture's width in the window) and the rest are set.
at() {
  if [ -z "${VW:-}" ]; then echo "$1 $2"; return; fi
  echo "$((VX + ((2 * $1 + 1) * VW) / 2048)) $((VY + ((2 * $2 + 1) * VH) / 1536))"
}
# Clicks play, then level 012's solution (tools/levels/1012.txt): presses on
# the turn buttons at ticks 40, 55 and 70, and 90, 105 and 120 of play, each
# at its time after the click on play (15 ms a tick), in the background.
play_012() {
  local p t0
  p=$(at 462 25); move ${p% *} ${p#* }; sleep 0.1
  t0=$(date +%s.%N)
  xdotool click 1
  (
    for press in "374 594 40" "374 594 55" "374 594 70" "346 174 90" "346 174 105" "346 174 120"; do
      read -r x y tick <<<"$press"
      sleep "$(awk -v t0="$t0" -v k="$tick" -v now="$(date +%s.%N)" \
        'BEGIN { w = t0 + (k - 1) * 0.015 - now; printf "%.3f", (w > 0 ? w : 0) }')"
      p=$(at "$x" "$y")
      xdotool mousemove $((WX + ${p% *})) $((WY + ${p#* })) click 1
    done
  ) &
}
LIB

# Idle, playing 001 untouched, playing 012: at the window's own size.
cat >"$tmp/windowed.sh" <<'INNER'
bin=$1; src=$2; tmp=$3; seconds=$4
. "$tmp/lib.sh"
start_game "$bin" "$src" "$tmp"
sleep 2
idle=$(measure "$seconds")
first=$(ls "$GAME_TMP/game/data/level" | grep -i '\.map$' | sort -f | head -n 1)
open_level "$first"
click 462 25    # play
sleep 2         # the beam has reached its length
still=$(measure "$seconds")
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while playing"
click 561 25    # stop
open_level 1012.map
play_012
moving=$(measure 6)
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while playing"
stop_game
echo "cpu_idle_editor_pct=$idle"
echo "cpu_playing_still_pct=$still ($first)"
echo "cpu_playing_moving_pct=$moving (1012.map)"
INNER

# Playing 012 at full screen.
cat >"$tmp/fullscreen.sh" <<'INNER'
bin=$1; src=$2; tmp=$3
. "$tmp/lib.sh"
start_game "$bin" "$src" "$tmp"
open_level 1012.map
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 40); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.25; done
sleep 1
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
xdotool key F11
for _ in $(seq 1 40); do
  info=$(xwininfo -id "$WID")
  WW=$(awk '/^ *Width:/ { print $2 }' <<<"$info"); WH=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
  [ "$WW"x"$WH" = 1920x1080 ] && break
  sleep 0.25
done
[ "$WW"x"$WH" = 1920x1080 ] || { kill "$wm"; fail "F11 gave ${WW}x$WH, not 1920x1080"; }
sleep 1
WX=0; WY=0; VX=240; VY=0; VW=1440; VH=1080
play_012
moving=$(measure 6)
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while playing"
stop_game
kill "$wm" 2>/dev/null
echo "cpu_fullscreen_moving_pct=$moving (1012.map, 1920x1080)"
INNER

export src
timeout $((seconds * 2 + 120)) xvfb-run -a -s "-screen 0 1280x1024x24" bash "$tmp/windowed.sh" "$bin" "$src" "$tmp" "$seconds"
timeout 120 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$tmp/fullscreen.sh" "$bin" "$src" "$tmp"
