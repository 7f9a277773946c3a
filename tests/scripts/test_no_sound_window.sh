#!/usr/bin/env bash
# With no audio to be had (SDL_AUDIODRIVER names a driver there is none of)
# the game says so in one line on standard error, starts, and plays: level 001
# opened through the menus and solved by its stored presses, its bomb on the
# shelf is gone once it has exploded.
set -u
bin=$1
src=$2
. "$src/tests/scripts/window_lib.sh"
in_xvfb 150 1280x1024 xdotool import convert

export SDL_AUDIODRIVER=no-such-driver
start_game "$bin" "$src" "$tmp"
[ "$(grep -c '^ZenGL: no sound: ' "$tmp/err")" -eq 1 ] || fail "expected one line saying there is no sound"
[ "$(grep -c '^ZenGL:' "$tmp/err")" -eq 1 ] || fail "the engine said more than that"

from_menu 512 388   # "Открыть"
click 344 256       # 001
sleep 0.5
# The bomb stands on the shelf at map (330, 355): screen (544, 389).
shot editing
dark editing 544 392 || fail "no bomb on the shelf"
click 462 25    # play
sleep 0.5
for c in $(bash "$src/tools/levels/solution_clicks.sh" "$src/tools/levels/1001.txt"); do
  x=${c%%,*}; y=${c#*,}; y=${y%@*}
  click "$x" "$y"
  sleep 0.2
done
# The bomb ignites 124 ticks (1.9 s) after the beam reaches it; 17 ticks later it is gone.
sleep 3.5
shot played
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended by itself"
dark played 544 392 && fail "the bomb is still on the shelf"
stop_game
echo ok
