#!/usr/bin/env bash
# Goals given in a real window: a bomb and a block are placed; the bomb,
# selected, is given "must explode" by the goal panel under the options; the
# block "must rest in an area", whose frame is then widened by dragging its
# right edge; saved to a new file, the level holds both GOAL records.
set -u
. "$2/tests/scripts/window_lib.sh"
in_xvfb 150 1280x1024 xdotool import convert awk od
start_game "$bin" "$src" "$tmp"
levels="$tmp/game/data/level"

# Orange: the colour of a goal waiting to be met.
orange() { channels "$1" "$2" "$3" && [ "$R" -gt 200 ] && [ "$G" -gt 140 ] && [ "$G" -lt 200 ] && [ "$B" -lt 100 ]; }
# The goal panel's first and second rows.
must_x=924 must_y=574 mustnot_y=614

# A bomb at map (280, 280) = screen (494, 314); a block at map (140, 420) = screen (354, 454).
click 132 100; move 494 314; sleep 0.15; click 494 314
click 50 180; move 354 454; sleep 0.15; click 354 454
sleep 0.2
shot none
[ "$(text_pixels none $must_x $must_y 150 20)" -eq 0 ] || fail "a goal panel with nothing selected"

click 494 314        # the bomb
sleep 0.2
shot selected
[ "$(text_pixels selected $must_x $must_y 150 20)" -gt 20 ] || fail "no goal panel with the bomb selected"
click $must_x $must_y
click 354 454        # the block
click $must_x $must_y
sleep 0.2
shot goals
# The block's area: map (70, 350) to (210, 490), screen (284, 384) to (424, 524); the grip
# of its right edge at (424, 454).
orange goals 284 454 || fail "no area frame left of the block: $(pixel goals 284 454)"
orange goals 424 454 || fail "no grip on the area's right edge: $(pixel goals 424 454)"

# The right edge dragged to screen x 494 (map 280).
move 424 454; sleep 0.1
xdotool mousedown 1; sleep 0.1
for x in 440 460 480 494; do move $x 454; sleep 0.05; done
sleep 0.1
xdotool mouseup 1; sleep 0.2
shot resized
orange resized 494 454 || fail "the right edge did not follow the drag: $(pixel resized 494 454)"
orange resized 424 454 && fail "the old right edge's grip is still there"

before=$(ls "$levels" | grep -i '\.map$' | wc -l)
from_menu 512 336   # "Сохранить"
read -r px py <<<"$(slot "$before")"
click "$px" "$py"    # "+"
sleep 0.3
new=$(ls -t "$levels" | grep -i '\.map$' | head -n 1)
[ -n "$new" ] || fail "no level file was written"
size=$(stat -c %s "$levels/$new")
[ "$size" -eq 320 ] || fail "$new has $size bytes, expected 4 records of 80"
tag() { od -A n -c -j "$1" -N "$2" "$levels/$new" | tr -d ' \n'; }
ints() { od -A n -t d4 -j "$1" -N "$2" "$levels/$new" | tr -s ' \n' ' ' | sed 's/ *$//'; }
for rec in 2 3; do
  [ "$(tag $((80 * rec + 70)) 4)" = GOAL ] || fail "record $rec is no GOAL"
done
# The bomb (object 0) must explode; the block (object 1) must rest in (70, 350) 210 x 140.
[ "$(ints 160 8)" = " 1 0" ] || fail "the bomb's goal reads '$(ints 160 8)'"
[ "$(ints 240 24)" = " 5 1 70 350 210 140" ] || fail "the block's goal reads '$(ints 240 24)'"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended by itself"
keep_shot goals goals.png
keep_shot resized goals_resized.png
stop_game
echo ok
