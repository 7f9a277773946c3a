#!/usr/bin/env bash
# A designer's whole path in a real window: a laser box and a bomb are placed,
# made static (the laser interactive), and the bomb given "Взорвать"; T names
# the level in Cyrillic; played, one press of the laser's turn button sends
# the beam onto the bomb, "Уровень пройден!" comes, and K keeps the press as
# the level's solution. Saved to a new file, the level holds its NAME, GOAL
# and PRESS records; the list's preview shows the name and, once the game has
# replayed the presses itself, "Решение проверено" in green.
set -u
. "$2/tests/scripts/window_lib.sh"
in_xvfb 170 1280x1024 xdotool import convert awk od setxkbmap
start_game "$bin" "$src" "$tmp"
levels="$tmp/game/data/level"
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"

# The number of pixels in the W x H box centred on (X, Y) of shot NAME that
# are within 24 of colour RRGGBB in every channel.
near_pixels() {
  local r=$((16#${6:0:2})) g=$((16#${6:2:2})) b=$((16#${6:4:2}))
  convert "$GAME_TMP/$1.png" -crop "$4x$5+$(($2 - $4 / 2))+$(($3 - $5 / 2))" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[:,() ]+' -v r=$r -v g=$g -v b=$b 'function d(x, y) { return x > y ? x - y : y - x }
      /^[0-9]/ { if (d($3, r) < 24 && d($4, g) < 24 && d($5, b) < 24) n++ } END { print n + 0 }'
}
# Waits up to 5 s for the proof's green (3CC85A) in the 170 x 16 box centred
# on (X, Y), shooting the window as NAME each time.
await_proof() {
  local _
  for _ in $(seq 1 20); do
    sleep 0.25
    shot "$1"
    [ "$(near_pixels "$1" "$2" "$3" 170 16 3CC85A)" -gt 30 ] && return 0
  done
  return 1
}
# Yellowish pixels (the solved panel's title) in the W x H box centred on (X, Y).
yellow_pixels() {
  convert "$GAME_TMP/$1.png" -crop "$4x$5+$(($2 - $4 / 2))+$(($3 - $5 / 2))" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[:,() ]+' '/^[0-9]/ { if ($3 > 200 && $4 > 160 && $5 < 140) n++ } END { print n + 0 }'
}
# The indexes of the records of KIND, one a line.
records_of() {
  local file=$1 kind=$2 n i
  n=$(($(stat -c %s "$file") / 80))
  for ((i = 0; i < n; i++)); do
    [ "$(od -A n -c -j $((80 * i + 70)) -N ${#kind} "$file" | tr -d ' \n')" = "$kind" ] && echo "$i"
  done
}
ints() { od -A n -t d4 -j "$2" -N "$3" "$1" | tr -s ' \n' ' ' | sed 's/ *$//'; }

# Screen = map + (214, 34); the grid's dots are 35 px apart.
laser_x=284 laser_y=244   # map (70, 210)
bomb_x=564 bomb_y=314     # map (350, 280)
option_static_y=278       # option 1, "Динамический": off
option_turns_y=518        # option 5, "Интерактивный": on
goal_x=924 goal_y=574     # the goal panel's first button: "Взорвать" for a bomb

click 132 180; move $laser_x $laser_y; sleep 0.15; click $laser_x $laser_y
click 132 100; move $bomb_x $bomb_y; sleep 0.15; click $bomb_x $bomb_y
click 50 100   # the selection tool
click $laser_x $laser_y
click 924 $option_static_y
click 924 $option_turns_y
click $bomb_x $bomb_y
click 924 $option_static_y
click $goal_x $goal_y
sleep 0.2
shot built
[ "$(text_pixels built $goal_x $goal_y 150 20)" -gt 20 ] || fail "no goal panel with the bomb selected"

xdotool key t
sleep 0.3
layout ru
xdotool type --delay 60 "Лазер и бомба"
sleep 0.3
shot named
xdotool key Return
sleep 0.3
layout us
[ "$(pixel named 740 322)" = "E6E6E0" ] || fail "no name field at (740, 322): $(pixel named 740 322)"

# Played: the laser's left turn button, 50 px left of it, once the beam is up.
click 462 25
sleep 0.6
click $((laser_x - 50)) $laser_y
move 1000 740
# The solved panel: its plate, over the veil, with the yellow title at its top.
shown=""
for _ in $(seq 1 60); do
  sleep 0.25
  shot solved
  if [ "$(pixel solved 380 300)" = 2A2E37 ] && [ "$(yellow_pixels solved 520 250 280 40)" -gt 20 ]; then
    shown=1
    break
  fi
done
[ -n "$shown" ] || fail "no solved panel after the turn: $(pixel solved 380 300) at (380, 300)"
sleep 0.3
shot solved
xdotool key k
sleep 0.3
shot kept
[ "$(pixel kept 380 300)" != 2A2E37 ] || fail "the solved panel stayed after K"
# The notice at the bottom says the solution went into the level.
[ "$(text_pixels kept 512 738 240 16)" -gt 30 ] || fail "no notice after K"
click 562 25   # stop

# Once the edit has settled the editor proves the kept solution itself: the
# line under the card turns green.
await_proof stopped 924 625 || fail "no green proof line under the card: $(pixel stopped 850 625) at (850, 625)"

ctrl_key s
sleep 0.4
before=$(ls "$levels" | grep -i '\.map$' | wc -l)
click $(slot "$before")   # "+"
sleep 0.4
new=$(ls -t "$levels" | grep -i '\.map$' | head -n 1)
[ -n "$new" ] || fail "no level file was written"
file="$levels/$new"
name=$(record_text "$file" NAME)
[ "$name" = "Лазер и бомба" ] || fail "the NAME record holds '$name'"
goal=$(records_of "$file" GOAL)
[ "$(wc -w <<<"$goal")" -eq 1 ] || fail "GOAL records at '$goal', expected one"
# The bomb, object 1 (after the laser), must explode.
[ "$(ints "$file" $((80 * goal)) 8)" = " 1 1" ] || fail "the goal reads '$(ints "$file" $((80 * goal)) 8)'"
press=$(records_of "$file" PRESS)
[ "$(wc -w <<<"$press")" -eq 1 ] || fail "PRESS records at '$press', expected one"
# The laser (object 0), its left button (0), in a tick of the first few seconds.
read -r obj button tick <<<"$(ints "$file" $((80 * press)) 12)"
[ "$obj $button" = "0 0" ] && [ "$tick" -ge 1 ] && [ "$tick" -le 400 ] ||
  fail "the press reads object $obj, button $button, tick $tick"

# The list's preview, the mouse resting on the new entry: the name in its
# band (some 110 px of light text; the file name shown without one, "1013.map",
# takes 75), and once the list has
# proved the solution, "Решение проверено" in green on the field's bottom edge.
ctrl_key o
sleep 0.4
i=$(ls "$levels" | grep -i '\.map$' | sort -f | grep -n -x -F "$new" | cut -d: -f1)
move $(slot $((i - 1)))
await_proof preview 921 485 || fail "no green proof in the preview: $(pixel preview 850 485) at (850, 485)"
read -r left right <<<"$(convert "$GAME_TMP/preview.png" -crop 160x20+752+197 +repage -depth 8 txt:- 2>/dev/null |
  awk -F'[:,() ]+' '/^[0-9]/ { if ($3 > 200 && $4 > 200 && $5 > 200) { if (min == "" || $1 < min) min = $1; if ($1 > max) max = $1 } }
    END { if (min != "") print min, max }')"
[ -n "${left:-}" ] && [ $((right - left)) -ge 95 ] || fail "the preview's name band spans '${left:-}..${right:-}'"
keep_shot preview designer.png
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended by itself"
stop_game
echo "built, named, solved, kept, saved as $new and proven in the list"
