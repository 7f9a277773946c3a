#!/usr/bin/env bash
# The real window's drawing: a caption's text, blended primitives, the veil, and a
# shipped level opened through the menus and played, its beam showing in beam red
# along its path to the mirror and on down.
set -u
. "$2/tests/scripts/window_lib.sh"
in_xvfb 170 1280x1024 xdotool import convert
start_game "$bin" "$src" "$tmp"

# True when one of the rows Y-1..Y+1 in column X is beam red: 0xF02222 at alpha 215 over the
# dark grey background comes out near (215, 41, 41).
red_near() {
  local y
  for y in $(($3 - 1)) "$3" $(($3 + 1)); do
    channels "$1" "$2" "$y" || continue
    [ "$R" -gt 150 ] && [ "$G" -lt 110 ] && [ "$B" -lt 110 ] && return 0
  done
  return 1
}
# Or along a row, for the beam going down.
red_across() {
  local x
  for x in $(seq $(($2 - 2)) $(($2 + 2))); do red_near "$1" "$x" "$3" && return 0; done
  return 1
}

# The "Меню" caption: near-black text pixels centred on the button at (90, 32), on its light face.
shot caption
n=$(text_pixels caption 90 32 60 14)
[ "$n" -gt 40 ] || fail "only $n text pixels where the Меню caption is centred"
[ "$(text_pixels caption 90 52 60 6)" -eq 0 ] || fail "dark pixels below the Меню caption"

# Primitives blend by their alpha: a grid dot (white at alpha 53 over 0x505050) comes out near
# 0x74, not white, on its ring about 3 px right of the dot at (214, 34).
shot grid
ring=$(pixel grid 216 34)
r=$((16#${ring:0:2}))
[ "$r" -gt 90 ] && [ "$r" -lt 160 ] || fail "grid dot pixel $ring: alpha not blended"

from_menu 512 388   # "Открыть"
# The veil, 0x101017 at alpha 208 over the background, is about 0x1C1C22: dark, but not opaque.
shot veiled
veil=$(pixel veiled 700 400)
r=$((16#${veil:0:2}))
[ "$r" -gt 20 ] && [ "$r" -lt 36 ] || fail "veil pixel $veil: expected about 1C1C22"
click 428 256        # the second level, 1002.map
sleep 0.2
shot editing
# While editing only the faint path shows (here drawn twice, out to the upright mirror and
# back: about (174, 53, 53)); the beam of play comes out near (215, 41, 41).
bright_near() {
  local y hex
  for y in $(($3 - 1)) "$3" $(($3 + 1)); do
    hex=$(pixel "$1" "$2" "$y")
    [ -n "$hex" ] && [ $((16#${hex:0:2})) -gt 195 ] && [ $((16#${hex:2:2})) -lt 90 ] && return 0
  done
  return 1
}
bright_near editing 400 279 && fail "a beam shows while editing"
click 462 25         # play
# The mirror at map (333, 245) is interactive: three presses of its -15 button, 50 px to its
# right (screen (597, 279)), turn it to -45 degrees, whose face sends the beam down.
sleep 0.3
for _ in 1 2 3; do click 597 279; done
xdotool mousemove $((WX + 1000)) $((WY + 700))
sleep 1.5            # about 100 ticks: the beam, 15 px longer each tick, has reached the mirror
shot playing
keep_shot playing beam.png
# The box sits at map (35, 245), 40 wide: its beam starts 17 px ahead (map x 52) on map y 245,
# screen (266, 279), and runs right to the mirror's face near map x 315 (screen 529); the
# mirror's +15 button is drawn over it at screen x 481 to 513.
for x in 290 350 420 470; do
  red_near playing "$x" 279 || fail "no beam red at ($x, 279)"
done
# Reflected downwards by the turned mirror, along map x 315 (screen 529) towards the bomb.
for y in 360 440; do
  red_across playing 529 "$y" || fail "no reflected beam near (529, $y)"
done
red_near playing 700 279 && fail "the beam runs on past the mirror"
stop_game
echo "beam seen along its path"
