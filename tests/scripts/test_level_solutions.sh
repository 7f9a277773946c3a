#!/usr/bin/env bash
# Every shipped level is a puzzle: its stored solution, replayed by the level
# runner, solves it; untouched, and with each of the wrong sets of presses its
# source lists, it is not solved; and no level is solved by another level's
# solution.
#
# A level's goals and solution are in the level itself (the GOAL and SOLUTION
# lines of its source under tools/levels/, records in its .map). The source
# also carries test data in comment lines:
#   # wrong: X,Y@T ...   a set of mouse presses that must not solve it (at least one)
#   # ticks: N           how long to play (600 when absent)
set -u
bin="$1"; src="$2"
sim="$bin/levelsim"
fail=0
bad() { echo "FAIL: $*"; fail=1; }

# The stored solution of a .map, as --press arguments, from the level's own records.
stored_presses() {
  "$bin/levelconv" to-text "$1" "$work/text" >/dev/null || return 1
  sed -n 's/^SOLUTION //p' "$work/text" | tr ' ' '\n' | sed -n 's/^\(.\+\)$/--press\n\1/p'
}

# Plays a level with extra levelsim arguments, expecting it solved; prints levelsim's status.
solved_status() {
  local map=$1 ticks=$2; shift 2
  "$sim" "$map" --ticks "$ticks" --expect solved "$@" >"$work/out" 2>"$work/err"
  echo $?
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
names=(); maps=(); tickses=(); solutions=()
for txt in "$src"/tools/levels/*.txt; do
  name=$(basename "$txt" .txt)
  map="$src/data/level/$name.map"
  [ -f "$map" ] || { bad "$name: no data/level/$name.map"; continue; }
  ticks=$(sed -n 's/^# ticks: *//p' "$txt" | head -n 1)
  ticks=${ticks:-600}
  mapfile -t wrongs < <(sed -n 's/^# wrong: *//p' "$txt")
  mapfile -t presses < <(stored_presses "$map")
  grep -q '^GOAL ' "$work/text" || { bad "$name: the level has no goals"; continue; }
  grep -q '^NAME ' "$work/text" && grep -q '^TASK ' "$work/text" || bad "$name: the level has no name or task"
  [ "${#presses[@]}" -gt 0 ] || { bad "$name: the level has no stored solution"; continue; }
  [ "${#wrongs[@]}" -gt 0 ] || { bad "$name: no wrong set of presses"; continue; }
  names+=("$name"); maps+=("$map"); tickses+=("$ticks"); solutions+=("${presses[*]}")

  rc=$(solved_status "$map" "$ticks" --solution)
  if [ "$rc" -eq 0 ]; then echo "ok: $name solved by its solution ($(grep -o '"solved":true,"tick":[0-9]*' "$work/out"))"
  else bad "$name: its stored solution gives status $rc"; grep -E '"goal"|levelsim' "$work/out" "$work/err"; fi

  # The same presses clicked with the mouse at their buttons, as a player would.
  args=(); for c in $("$src/tools/levels/solution_clicks.sh" "$txt"); do args+=(--click "$c"); done
  rc=$(solved_status "$map" "$ticks" "${args[@]}")
  [ "$rc" -eq 0 ] && echo "ok: $name solved by clicking its solution" || bad "$name: its solution clicked gives status $rc"

  rc=$(solved_status "$map" "$ticks")
  [ "$rc" -eq 1 ] && echo "ok: $name untouched is not solved" || bad "$name: untouched gives status $rc"

  for w in "${wrongs[@]}"; do
    args=(); for c in $w; do args+=(--click "$c"); done
    rc=$(solved_status "$map" "$ticks" "${args[@]}")
    [ "$rc" -eq 1 ] && echo "ok: $name not solved by $w" || bad "$name: the wrong presses $w give status $rc"
  done
done
[ "${#names[@]}" -ge 12 ] || bad "only ${#names[@]} levels have sources and solutions"

# No level is solved by the presses that solve another. Presses naming an
# object the level does not have cannot be made there, and are left out.
for i in "${!names[@]}"; do
  objects=$("$sim" "${maps[$i]}" --ticks 1 2>/dev/null | grep -c '^{"object":')
  for j in "${!names[@]}"; do
    [ "$i" -eq "$j" ] && continue
    args=()
    for p in ${solutions[$j]}; do
      [ "$p" = --press ] && continue
      [ "${p%%:*}" -lt "$objects" ] && args+=(--press "$p")
    done
    rc=$(solved_status "${maps[$i]}" "${tickses[$i]}" "${args[@]}")
    [ "$rc" -eq 1 ] || bad "${names[$i]} is solved by the solution of ${names[$j]} (status $rc)"
  done
done
[ $fail -eq 0 ] && echo "ok: no level is solved by another level's solution"
exit $fail
