#!/usr/bin/env bash
# Unsaved work survives a crash: edit, wait for the autosave, kill -9, start
# again, and the level is back. SIGTERM writes it at once; an ordinary end
# takes the recovery file away.
set -u
. "$2/tests/scripts/window_lib.sh"
in_xvfb 170 1280x1024 xdotool import convert "$bin/xclose"
recovery="$tmp/game/data/recovery.map"
records() { echo $(( $(stat -c %s "$recovery" 2>/dev/null || echo 0) / 80 )); }

start_game "$bin" "$src" "$tmp"
# A block at map (140, 140) = screen (354, 174); a big ball at map (350, 140) = screen (564, 174).
click 50 260; move 354 174; sleep 0.15; click 354 174
click 50 420; move 564 174; sleep 0.15; click 564 174
# The autosave comes within 10 seconds of the last change.
for _ in $(seq 1 100); do [ "$(records)" -eq 2 ] && break; sleep 0.1; done
[ "$(records)" -eq 2 ] || fail "no recovery file with both objects 10 s after the edit ($(records) records)"
kill -KILL "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=""

launch_game
grep -q "^Recovered the unsaved level from data/recovery.map$" "$tmp/out" || fail "no recovery line on standard output"
shot recovered
dark recovered 362 182 || fail "the block did not come back"
dark recovered 575 195 || fail "the ball did not come back"
keep_shot recovered recovered.png

# A third object, and SIGTERM before any autosave: written on the way out.
click 50 340; move 354 384; sleep 0.15; click 354 384   # a long plank at map (140, 350)
kill -TERM "$GAME_PID"
ended "SIGTERM"
[ "$(records)" -eq 3 ] || fail "SIGTERM left $(records) records, expected 3"

launch_game
shot again
dark again 354 384 || fail "the plank did not come back"
# The recovered level is unsaved work: closing asks; "Не сохранять" ends and removes the file.
close_window
click 512 388          # "Не сохранять"
ended "Не сохранять"
[ -e "$recovery" ] && fail "the recovery file is still there after an ordinary end"
echo ok
