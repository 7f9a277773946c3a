#!/usr/bin/env bash
# The level runner plays every shipped level's intended solution headless and
# the outcome is the one the puzzle is built for; bad arguments exit 2.
set -u
bin="$1"; src="$2"
sim="$bin/levelsim"
fail=0
check() {  # description, command output, extended regex that must match
  if grep -Eq "$3" <<<"$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi
}
absent() {
  if grep -Eq "$3" <<<"$2"; then echo "FAIL: $1"; fail=1; else echo "ok: $1"; fi
}
# The y of object N in the final poses, as a whole number.
final_y() { grep -E "^\{\"object\":$2,\"kind\"" <<<"$1" | sed -E 's/.*"y":(-?[0-9]+).*/\1/'; }

# 1001: untouched, the beam runs over the shelf; two presses of the laser's +15 button (50 px left of
# it, map (20, 200) + screen origin (214, 34)) aim it onto the bomb, whose blast throws the ball off.
out=$("$sim" "$src/data/level/1001.map" --ticks 400 2>/dev/null)
absent "1001 untouched: no explosion" "$out" '"event":"(lit|ignite|gone)"'
out=$("$sim" "$src/data/level/1001.map" --ticks 400 --click 234,234@10 --click 234,234@20 2>/dev/null)
for ev in lit ignite pulse gone; do check "1001 turned laser: bomb $ev" "$out" "\"event\":\"$ev\",\"object\":2"; done
check "1001 laser turned by 30 degrees" "$out" '"object":0,"kind":"LAZBOX","x":70,"y":200,"angle":30'
check "1001 first pulse of radius 58" "$out" '"event":"pulse","object":2,"radius":58'
y=$(final_y "$out" 3); [ "${y:-0}" -gt 400 ] && echo "ok: 1001 ball off the shelf (y=$y)" || { echo "FAIL: 1001 ball still at y=$y"; fail=1; }

# 1004: aimed at the rope, the beam burns it through and the weight (object 2) falls into the bin.
out=$("$sim" "$src/data/level/1004.map" --ticks 300 --click 334,524@5 --click 334,524@10 2>/dev/null)
check "1004 rope burns" "$out" '"event":"burn","rope":0'
check "1004 rope keeps the part above the burn" "$out" '^\{"rope":0,"segments":6,"active":2\}$'
y=$(final_y "$out" 2); [ "${y:-0}" -gt 600 ] && echo "ok: 1004 weight fell (y=$y)" || { echo "FAIL: 1004 weight at y=$y"; fail=1; }

# 1005: four turns of the mirror's left button bring the beam down; one lit bomb sets off the next.
out=$("$sim" "$src/data/level/1005.map" --ticks 400 --click 424,174@5 --click 424,174@15 --click 424,174@25 --click 424,174@35 2>/dev/null)
for b in 4 5 6; do check "1005 bomb $b goes off" "$out" "\"event\":\"gone\",\"object\":$b"; done

# --cycles: a second run of the same presses ends the same way.
out=$("$sim" "$src/data/level/1005.map" --ticks 400 --cycles 2 --click 424,174@5 --click 424,174@15 --click 424,174@25 \
      --click 424,174@35 2>/dev/null)
check "1005 second cycle: last bomb goes off" "$out" '"event":"gone","object":4'

# --expect: status 0 when every outcome holds, 1 when one does not, one line each either way.
out=$("$sim" "$src/data/level/1002.map" --ticks 400 --click 597,279@2 --click 597,279@3 --click 597,279@4 \
      --expect "bomb 3 gone" --expect "object 4 below y 600" --expect "not bomb 3 lit" 2>/dev/null); rc=$?
[ $rc -eq 1 ] && echo "ok: --expect status 1 with one outcome unmet" || { echo "FAIL: --expect status $rc"; fail=1; }
check "--expect met line" "$out" '^\{"expect":"bomb 3 gone","met":true\}$'
check "--expect position line" "$out" '^\{"expect":"object 4 below y 600","met":true\}$'
check "--expect negated line" "$out" '^\{"expect":"not bomb 3 lit","met":false\}$'
out=$("$sim" "$src/data/level/1002.map" --ticks 400 --expect "not bomb 3 gone" --expect "object 4 left of x 351" \
      --expect "object 4 right of x 349" --expect "object 4 above y 500" 2>/dev/null); rc=$?
[ $rc -eq 0 ] && echo "ok: --expect status 0 with every outcome met" || { echo "FAIL: --expect status $rc: $out"; fail=1; }
out=$("$sim" "$src/data/level/1004.map" --ticks 300 --expect "rope 0 burnt" 2>/dev/null); rc=$?
[ $rc -eq 1 ] && check "--expect rope not burnt" "$out" '"expect":"rope 0 burnt","met":false' || { echo "FAIL: rope expect status $rc"; fail=1; }

# Goals and solutions: 1001's stored solution presses the laser's left button twice; the goal, its
# bomb exploding, is met in the tick the explosion starts, and the level is solved then.
out=$("$sim" "$src/data/level/1001.map" --ticks 400 --solution --expect solved 2>/dev/null); rc=$?
[ $rc -eq 0 ] && echo "ok: 1001 --solution --expect solved" || { echo "FAIL: 1001 --solution status $rc"; fail=1; }
check "1001 first press" "$out" '^\{"tick":40,"event":"press","object":0,"button":"left"\}$'
check "1001 second press" "$out" '^\{"tick":55,"event":"press","object":0,"button":"left"\}$'
check "1001 goal met when the explosion starts" "$out" '^\{"tick":179,"event":"goal","goal":0,"state":"met"\}$'
check "1001 ignites in that tick" "$out" '^\{"tick":179,"event":"ignite","object":2\}$'
check "1001 solved event" "$out" '^\{"tick":179,"event":"solved"\}$'
check "1001 goal line" "$out" '^\{"goal":0,"what":"bomb 2 must explode","state":"met"\}$'
check "1001 solved line" "$out" '^\{"solved":true,"tick":179\}$'
# The same presses given one by one, and clicked at the button, solve it in the same tick.
out=$("$sim" "$src/data/level/1001.map" --ticks 400 --press 0:left@40 --press 0:left@55 2>/dev/null)
check "--press solves like --solution" "$out" '^\{"solved":true,"tick":179\}$'
out=$("$sim" "$src/data/level/1001.map" --ticks 400 --click 234,234@40 --click 234,234@55 2>/dev/null)
check "clicks are reported as presses" "$out" '^\{"tick":55,"event":"press","object":0,"button":"left"\}$'
check "clicks solve like --solution" "$out" '^\{"solved":true,"tick":179\}$'
out=$("$sim" "$src/data/level/1001.map" --ticks 400 --expect "not solved" 2>/dev/null); rc=$?
[ $rc -eq 0 ] && echo "ok: untouched --expect \"not solved\"" || { echo "FAIL: not solved status $rc"; fail=1; }
check "untouched: solved false" "$out" '^\{"solved":false\}$'
check "untouched: goal pending" "$out" '^\{"goal":0,"what":"bomb 2 must explode","state":"pending"\}$'
# 1004: a rope goal and an area goal; the weight rests in the bin for a second of ticks.
out=$("$sim" "$src/data/level/1004.map" --ticks 600 --solution 2>/dev/null)
check "1004 rope goal met" "$out" '"event":"goal","goal":0,"state":"met"'
check "1004 area goal line" "$out" '^\{"goal":1,"what":"object 2 must rest in 354,540,132,105","state":"met"\}$'
check "1004 solved" "$out" '^\{"solved":true,'
# A level without goals says nothing about them.
out=$("$sim" "$src/tests/fuzz/corpus/level-1001.map" --ticks 50 2>/dev/null)
absent "no goals, no goal lines" "$out" '"goal"|"solved"'

# --beams: the box at x 35 is 40 wide, so its emitter E is 0.4*40 = 16 ahead (51), Origin one more
# (52), and the first ray of length 15 starts 2 past Origin: it ends at 69.
out=$("$sim" "$src/data/level/1002.map" --ticks 1 --beams 2>/dev/null)
check "beam line on tick 1" "$out" '^\{"tick":1,"beam":0,"points":\[\[52,245\],\[69,245\]\]\}$'

# Only JSON on standard output.
out=$("$sim" "$src/data/level/1003.map" --ticks 50 2>/dev/null)
absent "stdout is JSON only" "$out" '^[^{]'

# A level beyond the limits is refused with the reason, exit 2; the benchmarks' stress level, inside
# them, plays.
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
"$bin/stresslevel" "$work/stress.map" 1 && "$bin/stresslevel" "$work/huge.map" 4 || { echo "FAIL: stresslevel"; fail=1; }
err=$("$sim" "$work/huge.map" --ticks 5 2>&1 >/dev/null); rc=$?
[ $rc -eq 2 ] && echo "ok: a level beyond the limits exits 2" || { echo "FAIL: a level beyond the limits gave $rc"; fail=1; }
check "the reason given" "$err" 'holds 600 objects and 200 ropes; a level holds at most [0-9]+ objects and [0-9]+ ropes'
out=$("$sim" "$work/stress.map" --ticks 5 2>/dev/null); rc=$?
[ $rc -eq 0 ] && check "the stress level plays" "$out" '"object":149,' || { echo "FAIL: the stress level gave $rc"; fail=1; }

# Bad arguments and unreadable files: one line on stderr, exit 2.
for args in "" "--ticks" "$src/data/level/1001.map --ticks x" "$src/data/level/1001.map --ticks 0" \
            "$src/data/level/1001.map --click 1,2" "$src/data/level/1001.map --bogus" "/nonexistent.map" \
            "$src/data/level/1001.map $src/data/level/1002.map" "$src/data/level/1002.map --expect" \
            "$src/data/level/1002.map --expect bomb_3_gone" "$src/data/level/1002.map --expect bomb 3" \
            "$src/data/level/1002.map --expect object-1-below-y-5" "$src/data/level/1002.map --press 1:up@5" \
            "$src/data/level/1002.map --press 1:left@0" \
            "$src/data/level/1002.map --press" "$src/data/level/1002.map --expect solved-now"; do
  # shellcheck disable=SC2086
  err=$("$sim" $args 2>&1 >/dev/null); rc=$?
  if [ $rc -eq 2 ] && [ "$(wc -l <<<"$err")" -eq 1 ]; then echo "ok: exit 2 for '$args'"; else echo "FAIL: '$args' gave $rc: $err"; fail=1; fi
done
# A press on an object the level lacks is found once the level is loaded (after its trace lines).
err=$("$sim" "$src/data/level/1002.map" --press 9:left@5 2>&1 >/dev/null); rc=$?
[ $rc -eq 2 ] && [ "$(tail -n 1 <<<"$err")" = "levelsim: --press 9:left@5: the level has no object 9" ] \
  && echo "ok: exit 2 for a press on a missing object" || { echo "FAIL: missing object press gave $rc: $err"; fail=1; }
exit $fail
