#!/usr/bin/env bash
# Takes the README's screenshots from the built game under Xvfb:
# docs/levels.png (the level list, level 010's preview under the mouse),
# docs/beam_paths.png (level 002 while editing, its mirror turned and the
# beam's path shown with B), docs/play.png (level 012 played by its solution)
# and docs/solved.png (level 004 solved by its solution, the panel up).
#   tools/screenshots.sh [BIN_DIR]    the game from BIN_DIR, build/bin by default
set -u
src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/tests/scripts/window_lib.sh" "${1:-$src/build/bin}" "$src"
in_xvfb 300 1280x1024 xdotool import convert

# Presses level N's stored solution at its ticks, counted from now (play just pressed).
press_solution() {
  local start at xy c
  start=$(date +%s.%N)
  for c in $("$src/tools/levels/solution_clicks.sh" "$src/tools/levels/$1.txt"); do
    at=$(awk -v s="$start" -v t="${c#*@}" 'BEGIN { printf "%.3f", s + t * 0.015 }')
    sleep "$(awk -v a="$at" -v b="$(date +%s.%N)" 'BEGIN { d = a - b; printf "%.3f", d < 0 ? 0 : d }')"
    xy=${c%@*}
    xdotool mousemove $((WX + ${xy%,*})) $((WY + ${xy#*,})) click 1
  done
}

mkdir -p "$src/docs"
start_game "$bin" "$src" "$tmp"
from_menu 512 388                 # "Открыть"
move 680 340; sleep 0.6
shot levels; cp "$tmp/levels.png" "$src/docs/levels.png"
click 428 424; sleep 0.2          # 012
click 462 25
start=$(date +%s.%N)
press_solution 1012
xdotool mousemove $((WX + 1000)) $((WY + 740))
sleep "$(awk -v s="$start" -v b="$(date +%s.%N)" 'BEGIN { d = s + 212 * 0.015 - b; printf "%.3f", d < 0 ? 0 : d }')"
shot play; cp "$tmp/play.png" "$src/docs/play.png"
click 562 25                      # stop
from_menu 512 388                 # "Открыть"
click 428 256                     # 002
click 547 279; for _ in 1 2 3; do click 984 35; done   # its mirror, turned by -45 degrees
move 700 650; xdotool key b; sleep 0.4
shot paths; cp "$tmp/paths.png" "$src/docs/beam_paths.png"
from_menu 512 388                 # "Открыть"
click 596 256                     # 004
click 462 25
press_solution 1004
xdotool mousemove $((WX + 1000)) $((WY + 740))
for _ in $(seq 1 60); do
  sleep 0.25
  shot solved
  [ "$(pixel solved 380 300)" = "2A2E37" ] && break
done
cp "$tmp/solved.png" "$src/docs/solved.png"
stop_game
