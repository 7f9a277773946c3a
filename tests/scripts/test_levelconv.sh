#!/usr/bin/env bash
# levelconv: every shipped level converts to text and back to the same bytes,
# the committed .map files match their text sources, and bad input exits 2.
set -euo pipefail
bin="$1"; src="$2"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
for map in "$src"/data/level/*.map; do
  name="$(basename "$map" .map)"
  "$bin/levelconv" to-text "$map" "$work/$name.txt"
  "$bin/levelconv" to-map "$work/$name.txt" "$work/$name.map"
  cmp "$map" "$work/$name.map"
  "$bin/levelconv" to-map "$src/tools/levels/$name.txt" "$work/$name.src.map"
  cmp "$map" "$work/$name.src.map"
done
# Puzzle records, good and bad, convert both ways to the same bytes; good ones read as their own lines.
for map in "$src"/tests/fuzz/corpus/puzzle-*.map; do
  name="$(basename "$map" .map)"
  "$bin/levelconv" to-text "$map" "$work/$name.txt"
  "$bin/levelconv" to-map "$work/$name.txt" "$work/$name.map"
  cmp "$map" "$work/$name.map"
done
grep -qx 'NAME "Первый поворот"' "$work/puzzle-every-record.txt" || { echo "no NAME line"; exit 1; }
grep -qx 'TASK "Кнопки у лазера поворачивают его: наведите луч на бомбу"' "$work/puzzle-every-record.txt" \
  || { echo "the task is not one line"; exit 1; }
grep -qx 'GOAL object 1 must not leave 200,300,300,150' "$work/puzzle-every-record.txt" || { echo "no area goal line"; exit 1; }
grep -qx 'SOLUTION 0:left@40 0:left@55 0:right@80' "$work/puzzle-every-record.txt" || { echo "no SOLUTION line"; exit 1; }
grep -q '^"GOAL" ' "$work/puzzle-bad-records.txt" || { echo "a bad goal record is not written as its fields"; exit 1; }
# A text with a quote and a backslash in it comes back as it was.
printf 'NAME "a \\x22b\\x22 \\x5C c"\n' > "$work/quote.txt"
"$bin/levelconv" to-map "$work/quote.txt" "$work/quote.map"
"$bin/levelconv" to-text "$work/quote.map" "$work/quote2.txt"
grep -qxF 'NAME "a \x22b\x22 \x5C c"' "$work/quote2.txt" || { echo "quotes in a name"; cat "$work/quote2.txt"; exit 1; }

printf 'MAPOBJ RECT x=1 bogus=2\n' > "$work/bad.txt"
printf 'GOAL bomb 2 must vanish\n' > "$work/badgoal.txt"
printf 'SOLUTION 0:left@0\n' > "$work/badpress.txt"
printf 'NAME "\\x0A"\n' > "$work/badname.txt"
printf 'TASK unquoted\n' > "$work/badtask.txt"
for args in "to-map $work/bad.txt $work/out.map" "to-text $work/missing.map $work/out.txt" "sideways a b" \
            "to-map $work/badgoal.txt $work/out.map" "to-map $work/badpress.txt $work/out.map" \
            "to-map $work/badname.txt $work/out.map" "to-map $work/badtask.txt $work/out.map"; do
  rc=0; "$bin/levelconv" $args 2>"$work/err" || rc=$?
  [ "$rc" -eq 2 ] || { echo "levelconv $args: exit $rc, wanted 2"; exit 1; }
  [ -s "$work/err" ] || { echo "levelconv $args: no message"; exit 1; }
done
echo ok
