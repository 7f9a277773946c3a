#!/usr/bin/env bash
# Every shipped level is a puzzle: its solution, replayed by the level runner,
# reaches the outcome its text source states; untouched, and with each of the
# wrong sets of presses it lists, it does not.
#
# A level's source under tools/levels/ carries these comment lines:
#   # solution: X,Y@T ...   turn-button presses (screen point, tick), as levelsim's --click
#   # outcome: TEXT          one line each, in levelsim's --expect terms; all must hold
#   # wrong: X,Y@T ...       a set of presses that must not reach the outcome (at least one)
#   # ticks: N               how long to play (600 when absent)
set -u
bin="$1"; src="$2"
sim="$bin/levelsim"
fail=0
bad() { echo "FAIL: $*"; fail=1; }

clicks() {  # the --click arguments for a list of presses
  local c
  for c in $1; do printf -- '--click\n%s\n' "$c"; done
}

# Runs the level with the presses in $2; the status of levelsim (0 met, 1 not met, 2 error).
play() {
  local map=$1 presses=$2
  local -a args=("$map" --ticks "$ticks")
  mapfile -t -O "${#args[@]}" args < <(clicks "$presses")
  args+=("${expects[@]}")
  "$sim" "${args[@]}" >"$out" 2>"$err"
}

out=$(mktemp); err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
levels=0
for txt in "$src"/tools/levels/*.txt; do
  name=$(basename "$txt" .txt)
  map="$src/data/level/$name.map"
  [ -f "$map" ] || { bad "$name: no data/level/$name.map"; continue; }
  levels=$((levels + 1))
  ticks=$(sed -n 's/^# ticks: *//p' "$txt" | head -n 1)
  ticks=${ticks:-600}
  solution=$(sed -n 's/^# solution: *//p' "$txt" | head -n 1)
  expects=()
  while IFS= read -r line; do expects+=(--expect "$line"); done < <(sed -n 's/^# outcome: *//p' "$txt")
  mapfile -t wrongs < <(sed -n 's/^# wrong: *//p' "$txt")
  [ -n "$solution" ] || { bad "$name: no solution line"; continue; }
  [ "${#expects[@]}" -gt 0 ] || { bad "$name: no outcome line"; continue; }
  [ "${#wrongs[@]}" -gt 0 ] || { bad "$name: no wrong set of presses"; continue; }

  play "$map" "$solution"; rc=$?
  if [ $rc -eq 0 ]; then echo "ok: $name solved by $solution"
  else bad "$name: the solution gives status $rc"; grep -E '"expect"|levelsim' "$out" "$err"; fi

  play "$map" ""; rc=$?
  if [ $rc -eq 1 ]; then echo "ok: $name untouched does not solve itself"
  else bad "$name: untouched gives status $rc (0 means it plays itself)"; fi

  for w in "${wrongs[@]}"; do
    play "$map" "$w"; rc=$?
    if [ $rc -eq 1 ]; then echo "ok: $name not solved by $w"
    else bad "$name: the wrong presses $w give status $rc"; fi
  done
done
[ "$levels" -ge 12 ] || bad "only $levels levels have sources"
exit $fail
