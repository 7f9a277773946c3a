#!/usr/bin/env bash
# The level list in a real window: hovering over an entry shows that level's
# preview beside the list, and a list of 40 levels pages, its last level
# opening from the second page.
set -u
. "$2/tests/scripts/window_lib.sh"
in_xvfb 150 1280x1024 xdotool import convert
start_game "$bin" "$src" "$tmp"
levels="$tmp/game/data/level"

# The panel (752, 192) 265 x 344; the level's field inside it from (762, 222) at 0.4 of the editor's size.
panel_bg=2A2E37
field=505050
field_at() { echo "$((762 + $1 * 2 / 5)) $((222 + $2 * 2 / 5))"; }

from_menu 512 388   # "Открыть"
shot list
[ "$(pixel list 1000 520)" != "$panel_bg" ] || fail "a preview before any entry was hovered"

move 344 256         # 001
sleep 0.4
shot hover
[ "$(pixel hover 756 300)" = "$panel_bg" ] || fail "no preview panel at (756, 300): $(pixel hover 756 300)"
[ "$(pixel hover 1010 520)" = "$panel_bg" ] || fail "no preview panel at (1010, 520)"
# 1001: the bomb on its shelf at map (330, 355), the shelf at y 375; empty field at map (500, 100).
read -r bx by <<<"$(field_at 330 355)"
dark hover "$bx" "$by" || fail "no bomb in the preview at ($bx, $by): $(pixel hover "$bx" "$by")"
read -r sx sy <<<"$(field_at 300 375)"
dark hover "$sx" "$sy" || fail "no shelf in the preview at ($sx, $sy)"
read -r ex ey <<<"$(field_at 500 100)"
[ "$(pixel hover "$ex" "$ey")" = "$field" ] || fail "the empty field is $(pixel hover "$ex" "$ey")"
# The name in light letters on the panel's top band, and the counts on its bottom band.
bright() {  # some pixel of the area WxH+X+Y of the shot is light
  local max
  max=$(convert "$tmp/$1.png" -crop "$2" +repage -format '%[fx:maxima.r]' info: 2>/dev/null)
  awk -v m="${max:-0}" 'BEGIN { exit !(m > 0.6) }'
}
bright hover 200x16+760+199 || fail "no name on the panel"
bright hover 240x16+760+509 || fail "no counts on the panel"
bright list 240x16+760+509 && fail "light pixels where the counts go before any hover"
# The entries themselves are untouched: 005's picture is where it always was.
[ "$(pixel hover 680 256)" = "$(pixel list 680 256)" ] || fail "the entry 005 changed under the preview"

move 600 600         # nothing under the mouse
sleep 0.4
shot away
[ "$(pixel away 756 300)" != "$panel_bg" ] || fail "the preview stayed after the mouse left"
click 512 504        # "Закрыть" of a list of 12
sleep 0.2

# 40 levels: 28 more, the last one being a copy of 1004 with its black weight at map (420, 240).
for i in $(seq 1013 1039); do cp "$levels/1001.map" "$levels/$i.map"; done
cp "$levels/1004.map" "$levels/1040.map"
read -r wx wy <<<"$(echo $((214 + 420)) $((34 + 240)))"
shot before
dark before "$wx" "$wy" && fail "the field is not empty before opening"
from_menu 512 388
shot page1
click 696 756        # "Далее >"
sleep 0.2
shot page2
[ "$(pixel page2 344 232)" = "$(pixel page1 344 232)" ] || fail "no entry at the first place of page 2"
[ "$(pixel page2 680 424)" != "$(pixel page1 680 424)" ] || fail "page 2 looks like page 1 at (680, 424)"
click 680 340        # 040, the tenth entry of page 2
sleep 0.3
shot opened
dark opened "$wx" "$wy" || fail "level 040 did not open: $(pixel opened "$wx" "$wy")"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended by itself"
keep_shot hover levels.png
stop_game
echo ok
