#!/usr/bin/env bash
# Takes the README's screenshots from the built game under Xvfb:
# docs/levels.png (the level list, level 010's preview under the mouse),
# docs/beam_paths.png (level 002 while editing, its mirror turned and the
# beam's path shown) and docs/play.png (level 012 played by its solution).
#   tools/screenshots.sh [BIN_DIR]    the game from BIN_DIR, build/bin by default
set -u
src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/tests/scripts/window_lib.sh" "${1:-$src/build/bin}" "$src"
in_xvfb 300 1280x1024 xdotool import convert

mkdir -p "$src/docs"
start_game "$bin" "$src" "$tmp"
from_menu 512 388                 # "Открыть"
move 680 340; sleep 0.6
shot levels; cp "$tmp/levels.png" "$src/docs/levels.png"
click 428 424; sleep 0.2          # 012
click 462 25
# Its solution, pressed about when the level's source says (ticks of 15 ms).
start=$(date +%s.%N)
for c in $("$src/tools/levels/solution_clicks.sh" "$src/tools/levels/1012.txt"); do
  at=$(awk -v s="$start" -v t="${c#*@}" 'BEGIN { printf "%.3f", s + t * 0.015 }')
  sleep "$(awk -v a="$at" -v b="$(date +%s.%N)" 'BEGIN { d = a - b; printf "%.3f", d < 0 ? 0 : d }')"
  xy=${c%@*}
  xdotool mousemove $((WX + ${xy%,*})) $((WY + ${xy#*,})) click 1
done
xdotool mousemove $((WX + 1000)) $((WY + 740))
sleep "$(awk -v s="$start" -v b="$(date +%s.%N)" 'BEGIN { d = s + 212 * 0.015 - b; printf "%.3f", d < 0 ? 0 : d }')"
shot play; cp "$tmp/play.png" "$src/docs/play.png"
click 562 25                      # stop
from_menu 512 388                 # "Открыть"
click 428 256                     # 002
click 547 279; for _ in 1 2 3; do click 984 35; done   # its mirror, turned by -45 degrees
move 700 650; sleep 0.4
shot paths; cp "$tmp/paths.png" "$src/docs/beam_paths.png"
stop_game
