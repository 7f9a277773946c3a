#!/usr/bin/env bash
# Levels at and beyond the limits in a real window: one beyond them is not
# opened and the open level stays; one at them, piled up so that every tick
# is slow, still ends at once on a close request, and on SIGTERM with its
# unsaved changes written to the recovery file.
set -u
bin=$1
src=$2
[ -x "$bin/xclose" ] && [ -x "$bin/levelconv" ] || { echo "missing $bin/xclose or $bin/levelconv"; exit 1; }
. "$src/tests/scripts/window_lib.sh"
in_xvfb 170 1280x1024 xdotool import convert
levels="$tmp/game/data/level"
recovery="$tmp/game/data/recovery.map"
plank() { echo "MAPOBJ RECT x=$1 y=$2 size=26,70 off=-13,-35 wh=26,70 angle=$3 look=1 color=0 dynamic=$4 interactive=0"; }

start_game "$bin" "$src" "$tmp"
rm -f "$levels"/*.map
# 1001: 201 planks on the grid, one more than a level holds.
for i in $(seq 0 200); do plank $((35 + 35 * (i % 17))) $((35 + 35 * (i / 17 % 19))) 0 1; done >"$tmp/over.txt"
# 1002: at the limits less one object, piled: two posts, 197 planks on one spot, 50 ropes of the most
# segments from post to post through them.
{ plank 0 0 0 0; plank 595 665 0 0
  for i in $(seq 1 197); do plank 300 335 $((i * 15 % 180)) 1; done
  for _ in $(seq 1 50); do echo "ROPE look=7 a=0 b=1 offa=0,0 offb=0,0 x=0 y=0"; done; } >"$tmp/heavy.txt"
"$bin/levelconv" to-map "$tmp/over.txt" "$levels/1001.map" && "$bin/levelconv" to-map "$tmp/heavy.txt" "$levels/1002.map" ||
  fail "levelconv"

open_entry() {  # the entry's place in the list's first row
  click 90 32; click 512 388; click $((344 + 84 * $1)) 256; sleep 0.3
}
# 1001 is refused: the notice says why, the field stays empty.
open_entry 0
shot refused
n=$(text_pixels refused 512 738 220 16)
[ "$n" -gt 60 ] || fail "no notice for a level beyond the limits ($n text pixels)"
dark refused 249 104 && fail "a plank of the refused level is on the field"
grep -q "Cannot load level data/level/1001.map: it holds 201 objects and 0 ropes; a level holds at most" "$tmp/err" ||
  fail "no reason on standard error"

# 1002 opens, plays slowly, and a close request ends it (nothing unsaved: no question).
open_entry 1
shot heavy
dark heavy 514 398 || fail "the piled level did not open: $(pixel heavy 514 398)"
click 462 25; sleep 1.5
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while playing the piled level"
t0=$(date +%s%N)
close_window
ended "the close request while playing"
echo "the close request ended the game in $((($(date +%s%N) - t0) / 1000000)) ms (0.5 s of it the helper's wait)"

# Again, with a block placed (unsaved), and SIGTERM while it plays.
launch_game
open_entry 1
click 50 260; move 354 174; sleep 0.15; click 354 174
click 462 25; sleep 1.5
t0=$(date +%s%N)
kill -TERM "$GAME_PID"
ended "SIGTERM while playing"
echo "SIGTERM ended the game in $((($(date +%s%N) - t0) / 1000000)) ms"
size=$(stat -c %s "$recovery" 2>/dev/null || echo 0)
[ "$size" -eq $((250 * 80)) ] || fail "the recovery file holds $((size / 80)) records, expected 200 objects and 50 ropes"
echo ok
