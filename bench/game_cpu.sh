#!/usr/bin/env bash
# The CPU the game itself uses in a real window under Xvfb, as a share of one
# core (user and system time of all its threads over wall time): first idle
# in the editor, then playing the first shipped level, opened through the
# menus. Where vertical sync is not honoured (Xvfb) this is what pacing the
# frames to the display saves.
#   bench/game_cpu.sh BIN_DIR SOURCE_DIR [SECONDS]
#     prints cpu_idle_editor_pct=P and cpu_playing_pct=P (SECONDS each, 10 by default)
# SDL_RENDER_DRIVER=software measures the software renderer instead.
set -u
. "$2/tests/scripts/window_lib.sh"
seconds=${3:-10}
in_xvfb --skip-missing $((seconds * 2 + 120)) 1280x1024 xdotool import convert -- "$seconds"

# Clock ticks of CPU the game has used, all threads.
ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }
# Share of a core over SECONDS of wall time, in per cent.
measure() {
  local t0 t1 w0 w1
  t0=$(ticks); w0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(ticks); w1=$(date +%s.%N)
  awk -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v w0="$w0" -v w1="$w1" \
    'BEGIN { printf "%.1f", 100 * t / hz / (w1 - w0) }'
}
start_game "$bin" "$src" "$tmp"
sleep 2
idle=$(measure)
first=$(ls "$tmp/game/data/level" | grep -i '\.map$' | sort -f | head -n 1)
[ -n "$first" ] || fail "no shipped level to play"
from_menu 512 388   # "Открыть"
click 344 256       # the first level
sleep 0.5
click 462 25        # play
sleep 1
playing=$(measure)
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while playing"
stop_game
echo "cpu_idle_editor_pct=$idle"
echo "cpu_playing_pct=$playing ($first)"
