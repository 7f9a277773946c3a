#!/usr/bin/env bash
# Takes the README's screenshots from the built game under Xvfb:
# docs/levels.png (the level list, level 010's preview under the mouse),
# docs/beam_paths.png (level 002 while editing, its mirror turned and the
# beam's path shown with B), docs/play.png (level 012 played by its solution)
# and docs/solved.png (level 004 solved by its solution, the panel up).
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
bin="$src/build/bin"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/inner.sh" <<'INNER'
set -u
bin=$1; src=$2; tmp=$3
. "$src/tests/scripts/window_lib.sh"
start_game "$bin" "$src" "$tmp"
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
click 90 32; click 512 388; sleep 0.3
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
click 90 32; click 512 388; sleep 0.3
click 428 256                     # 002
click 547 279; for _ in 1 2 3; do click 984 35; done   # its mirror, turned by -45 degrees
move 700 650; xdotool key b; sleep 0.4
shot paths; cp "$tmp/paths.png" "$src/docs/beam_paths.png"
click 90 32; click 512 388; sleep 0.3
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
INNER
mkdir -p "$src/docs"
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$tmp/inner.sh" "$bin" "$src" "$tmp"
