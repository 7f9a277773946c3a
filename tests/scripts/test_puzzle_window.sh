#!/usr/bin/env bash
# A player's first level in a real window: "Меню", "Играть" opens level 001
# with its name on the card; its stored solution's presses, clicked at their
# ticks, solve it; the panel "Уровень пройден!" comes; "Следующий" opens 002,
# whose shorter name takes the card's title; the progress file names 001.
set -u
bin=$1
src=$2
. "$src/tests/scripts/window_lib.sh"
in_xvfb 150 1280x1024 xdotool import convert
start_game "$bin" "$src" "$tmp"

# The card's title band, and the solved panel: its plate at (370, 253) 300 wide,
# the title centred on (520, 279), "Следующий" at (520, 385).
plate=2A2E37
# The leftmost and rightmost x of light text pixels in the card's title band.
title_span() {
  convert "$tmp/$1.png" -crop 176x18+837+562 +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[:,() ]+' '/^[0-9]/ { if ($3 > 150 && $4 > 130) { if (min == "" || $1 < min) min = $1; if ($1 > max) max = $1 } }
      END { if (min != "") print min, max }'
}
# Yellowish title pixels in the W x H box centred on (X, Y).
yellow_pixels() {
  convert "$tmp/$1.png" -crop "$4x$5+$(($2 - $4 / 2))+$(($3 - $5 / 2))" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[:,() ]+' '/^[0-9]/ { if ($3 > 200 && $4 > 160 && $5 < 140) n++ } END { print n + 0 }'
}

click 90 32          # "Меню"
click 512 492        # "Играть"
sleep 0.3
shot first
read -r l1 r1 <<<"$(title_span first)"
[ -n "${l1:-}" ] || fail "no level name on the card"
# 001's bomb at map (330, 355): screen (544, 389); nothing yet where 002's is.
dark first 544 389 || fail "level 001 did not open: $(pixel first 544 389)"
[ "$(pixel first 529 496)" = "505050" ] || fail "something at (529, 496) in level 001"

click 462 25         # play
start=$(date +%s.%N)
for c in $("$src/tools/levels/solution_clicks.sh" "$src/tools/levels/1001.txt"); do
  at=$(awk -v s="$start" -v t="${c#*@}" 'BEGIN { printf "%.3f", s + t * 0.015 }')
  sleep "$(awk -v a="$at" -v b="$(date +%s.%N)" 'BEGIN { d = a - b; printf "%.3f", d < 0 ? 0 : d }')"
  xy=${c%@*}
  xdotool mousemove $((WX + ${xy%,*})) $((WY + ${xy#*,})) click 1
done
move 1000 740
shown=""
for _ in $(seq 1 60); do
  sleep 0.25
  shot solved
  if [ "$(pixel solved 380 300)" = "$plate" ] && [ "$(yellow_pixels solved 520 279 160 20)" -gt 20 ]; then
    shown=1
    break
  fi
done
[ -n "$shown" ] || fail "no panel after the solution's presses"
keep_shot solved solved.png
grep -qx '1001.map' "$tmp/game/data/progress.txt" || fail "the progress file does not name 1001.map"

click 520 385        # "Следующий"
sleep 0.4
shot next
[ "$(pixel next 380 300)" != "$plate" ] || fail "the panel stayed"
# 002's bomb at map (315, 462): screen (529, 496).
dark next 529 496 || fail "level 002 did not open: $(pixel next 529 496)"
read -r l2 r2 <<<"$(title_span next)"
[ -n "${l2:-}" ] || fail "no name on the next level's card"
# "Зеркало" is half as long as "Первый поворот".
[ $((r2 - l2 + 30)) -lt $((r1 - l1)) ] || fail "the card's title did not change: $l1..$r1 then $l2..$r2"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended by itself"
stop_game
echo "001 solved by its presses, the panel seen, 002 opened by name"
