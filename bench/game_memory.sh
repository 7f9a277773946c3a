#!/usr/bin/env bash
# Peak resident memory of the game itself playing the stress level in a real
# window under Xvfb: the level is the only one in a scratch copy of data/, is
# opened through the menus and played for a few seconds.
#   bench/game_memory.sh BIN_DIR SOURCE_DIR    prints game_peak_rss_mb=M
# With SHOTS_DIR set, the played level's screenshot is kept there.
set -u
. "$2/tests/scripts/window_lib.sh"
in_xvfb --skip-missing 120 1280x1024 xdotool import convert

# A scratch source of data/ with the stress level as its only level.
mkdir -p "$tmp/src/data"
cp -r "$src/data/." "$tmp/src/data/"
rm -f "$tmp/src/data/level/"*
"$bin/game_bench" --write-stress "$tmp/src/data/level/1001.map" || fail "cannot write the stress level"
start_game "$bin" "$tmp/src" "$tmp"
from_menu 512 388   # "Открыть"
click 344 256       # the first level
sleep 0.5
click 462 25        # play
sleep 5
shot playing
keep_shot playing game_memory_playing.png
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while playing"
hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$GAME_PID/status")
stop_game
[ -n "$hwm" ] || { echo "game_memory: no VmHWM"; exit 1; }
awk -v kb="$hwm" 'BEGIN { printf "game_peak_rss_mb=%.1f\n", kb / 1024 }'
