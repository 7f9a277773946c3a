#!/usr/bin/env bash
# Two copies of the game in one folder, side by side in real windows:
#  1. both edit, one is killed, the other closes without saving, and the
#     killed one's work is recovered at the next start;
#  2. both save "+" when both lists offered the same new number, and no file
#     is lost: the second takes the next number.
set -u
bin=$1
src=$2
[ -x "$bin/xclose" ] || { echo "missing $bin/xclose"; exit 1; }
. "$src/tests/scripts/window_lib.sh"
in_xvfb 170 2200x900 xdotool import convert od
data="$tmp/game/data"
records() { echo $(($(stat -c %s "$1" 2>/dev/null || echo 0) / 80)); }

# Copies A and B: each started in the same folder, B's window moved to the
# right of A's. `as A` or `as B` makes the window helpers act on that copy.
declare -A PID XPOS YPOS WIDS
start_copy() {
  if [ "$1" = A ]; then start_game "$bin" "$src" "$tmp"; else launch_game; fi
  if [ "$1" = B ]; then
    # Both windows are named Test: B's is the one that is not A's.
    local w
    for w in $(xdotool search --name '^Test$'); do [ "$w" != "${WIDS[A]}" ] && WID=$w; done
    [ "$WID" != "${WIDS[A]}" ] || fail "no second window"
    xdotool windowmove "$WID" 1150 0
    sleep 0.5
    local geom
    geom=$(xdotool getwindowgeometry "$WID")
    WX=$(sed -n 's/.*Position: *\([0-9]*\),\([0-9]*\).*/\1/p' <<<"$geom")
    WY=$(sed -n 's/.*Position: *\([0-9]*\),\([0-9]*\).*/\2/p' <<<"$geom")
  fi
  PID[$1]=$GAME_PID XPOS[$1]=$WX YPOS[$1]=$WY WIDS[$1]=$WID
}
as() { GAME_PID=${PID[$1]} WX=${XPOS[$1]} WY=${YPOS[$1]} WID=${WIDS[$1]}; }
block() { click 50 260; move 354 174; sleep 0.15; click 354 174; }   # map (140, 140)
ball() { click 50 420; move 564 174; sleep 0.15; click 564 174; }    # map (350, 140)
await_records() {  # file, count
  for _ in $(seq 1 120); do [ "$(records "$1")" -eq "$2" ] && return 0; sleep 0.1; done
  fail "$1 holds $(records "$1") records, not $2"
}
stop_all() { for c in A B; do as "$c"; stop_game; done; }

# ---- 1. one killed, the other closed: the killed one's work comes back ----
start_copy A
start_copy B
[ "${XPOS[B]}" -ge 1100 ] || fail "the second window is at x ${XPOS[B]}, not beside the first"
as A; block
as B; ball
await_records "$data/recovery.map" 1
await_records "$data/recovery-2.map" 1
grep -q "^Recovered" "$tmp/out" && fail "a copy recovered the work of one that runs"

as A
kill -KILL "$GAME_PID"
{ wait "$GAME_PID"; } 2>/dev/null
PID[A]=""
as B
close_window
click 512 388        # "Не сохранять"
ended "the second copy, closed without saving"
[ -e "$data/recovery-2.map" ] && fail "the closed copy left its own recovery file"
[ "$(records "$data/recovery.map")" -eq 1 ] || fail "closing the second copy took the killed one's work"

launch_game
grep -q "^Recovered the unsaved level from data/recovery.map$" "$tmp/out" || fail "the killed copy's work was not recovered"
shot recovered
dark recovered 362 182 || fail "the killed copy's block did not come back"
dark recovered 575 195 && fail "the closed copy's ball came back"
close_window
click 512 388        # "Не сохранять"
ended "the copy that recovered, closed without saving"
left=$(cd "$data" && ls -d recovery* 2>/dev/null)
[ -z "$left" ] || fail "left in data/ after the ordinary ends: $left"

# ---- 2. both save "+" offering the same number: both files are kept ----
: >"$tmp/out"
start_copy A
start_copy B
shipped=$(ls "$data/level" | wc -l)
as A; block
as B; ball
# "+" is the entry after the shipped ones: list index $shipped.
px=$((344 + 84 * (shipped % 5))) py=$((256 + 84 * (shipped / 5)))
for c in A B; do
  as "$c"
  click 90 32        # "Меню"
  click 512 336      # "Сохранить"
done
first=$((1001 + shipped))
as A; click "$px" "$py"
as B; click "$px" "$py"
sleep 0.5
[ "$(ls "$data/level" | wc -l)" -eq $((shipped + 2)) ] || fail "expected two new files, have: $(ls "$data/level")"
tag() { od -A n -c -j 65 -N 4 "$1" | tr -d ' \n'; }
[ "$(tag "$data/level/$first.map")" = RECT ] || fail "$first.map does not hold the first copy's block"
[ "$(tag "$data/level/$((first + 1)).map")" = CIRC ] || fail "$((first + 1)).map does not hold the second copy's ball"
for f in "$src"/data/level/*.map; do
  cmp -s "$f" "$data/level/$(basename "$f")" || fail "the shipped $(basename "$f") changed"
done
as B
shot saved
keep_shot saved two_copies_saved.png
stop_all
echo ok
