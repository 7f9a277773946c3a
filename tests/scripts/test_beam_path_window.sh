#!/usr/bin/env bash
# The real window while editing: no beam path at the first start; B shows a
# shipped level's beam path, faint, out of the box, off its mirror once the
# mirror is turned in the editor, and down onto the bomb with a mark there; B
# hides and shows it; G's sign; a button's name after the mouse rests on it.
set -u
. "$2/tests/scripts/window_lib.sh"
in_xvfb 170 1280x1024 xdotool import convert
start_game "$bin" "$src" "$tmp"

# The faint path: beam red 0xF02222 at alpha 90 over the grey 0x505050 comes out
# near (136, 64, 64): reddish, yet far from the bright beam of play.
faint_near() {
  local y
  for y in $(($3 - 1)) "$3" $(($3 + 1)); do
    channels "$1" "$2" "$y" || continue
    [ "$R" -gt 110 ] && [ "$R" -lt 165 ] && [ "$G" -lt 85 ] && [ "$B" -lt 85 ] && return 0
  done
  return 1
}
faint_across() {
  local x
  for x in $(seq $(($2 - 2)) $(($2 + 2))); do faint_near "$1" "$x" "$3" && return 0; done
  return 1
}
# Any bright red pixel (the mark, or a beam of play) in the square of side 2R+1 around (X, Y).
red_around() {
  convert "$GAME_TMP/$1.png" -crop "$((2 * $4 + 1))x$((2 * $4 + 1))+$(($2 - $4))+$(($3 - $4))" +repage -depth 8 txt:- \
    2>/dev/null | awk -F'[:,() ]+' '/^[0-9]/ { if ($3 > 190 && $4 < 90 && $5 < 90) n++ } END { exit !(n > 0) }'
}

from_menu 512 388   # "Открыть"
click 428 256        # the second level, 1002.map: a mirror over a bomb
# Pick the mirror at map (333, 245) and turn it by -45 degrees with the angle stepper.
click 547 279
for _ in 1 2 3; do click 984 35; done
move 700 650         # rest on the empty field, away from every button
sleep 0.4
shot first
[ "$(pixel first 400 279)" = "505050" ] || fail "a path at the first start: $(pixel first 400 279)"
xdotool key b
sleep 0.3
shot paths
keep_shot paths beam_paths.png
# The box at map (35, 245): the path starts 17 px ahead (screen 266, 279) and runs
# right to the mirror's face near screen x 529.
for x in 290 350 420 500; do
  faint_near paths "$x" 279 || fail "no faint path at ($x, 279): $(pixel paths "$x" 279)"
done
# Turned straight down by the mirror along map x 315 (screen 529) to the bomb.
for y in 340 400 460; do
  faint_across paths 529 "$y" || fail "no faint path near (529, $y)"
done
faint_near paths 700 279 && fail "the path runs on past the mirror"
# The mark on the bomb's top, map (315, 447): screen (529, 481).
red_around paths 529 481 4 || fail "no mark where the beam will heat the bomb"
red_around paths 529 410 6 && fail "a bright beam above the bomb while editing"
xdotool key b
sleep 0.3
shot hidden
[ "$(pixel hidden 400 279)" = "505050" ] || fail "B left the path: $(pixel hidden 400 279)"
red_around hidden 529 481 4 && fail "B left the mark"
xdotool key b
sleep 0.3
shot shown
faint_near shown 400 279 || fail "B again did not bring the path back"

xdotool key g
sleep 0.3
shot unsnapped
n=$(text_pixels unsnapped 512 747 200 14)
[ "$n" -gt 60 ] || fail "no sign that snapping is off ($n text pixels)"
xdotool key g
sleep 0.3
shot snapped
[ "$(text_pixels snapped 512 747 200 14)" -eq 0 ] || fail "the sign stays with snapping on"

# Rest on the laser tool at (132, 180): its name on a light plate right of the palette.
move 132 180
sleep 0.9
shot named
channels named 175 172 || fail "no pixel"
[ "$R" -gt 200 ] && [ "$G" -gt 200 ] && [ "$B" -gt 190 ] || fail "no light plate beside the tool: $(pixel named 175 172)"
n=$(text_pixels named 200 180 40 14)
[ "$n" -gt 20 ] || fail "no name on the plate ($n text pixels)"
move 700 650
sleep 0.3
shot unnamed
[ "$(text_pixels unnamed 200 180 40 14)" -eq 0 ] || fail "the name stays after the mouse left"
stop_game
echo "path, mark, B, G's sign and a name seen"
