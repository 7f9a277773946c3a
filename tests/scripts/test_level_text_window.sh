#!/usr/bin/env bash
# The level's name and task typed in a real window: T opens the panel, the
# name is typed in Cyrillic through the system's text input (xdotool types
# UTF-8 with a Russian layout), edited with the arrow keys, Backspace and Delete, the task after Tab;
# Enter accepts, Ctrl+S saves to a new level file, and the file's NAME and
# TASK records hold what was typed. Esc afterwards changes nothing.
set -u
. "$2/tests/scripts/window_lib.sh"
in_xvfb 150 1280x1024 xdotool import convert od setxkbmap
start_game "$bin" "$src" "$tmp"
levels="$tmp/game/data/level"
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
layout us

# A block at map (140, 140) = screen (354, 174), so the level has something to save.
click 50 260; move 354 174; sleep 0.15; click 354 174
click 50 100   # the selection tool

xdotool key t
sleep 0.3
layout ru
shot opened
# The panel's plate (dark) behind the light name field.
dark opened 262 240 || [ "$(pixel opened 262 240)" = "2A2E37" ] || fail "no panel plate at (262, 240)"
[ "$(pixel opened 740 322)" = "E6E6E0" ] || fail "no name field at (740, 322): $(pixel opened 740 322)"

xdotool type --delay 60 "ХМост через рекуу"
# Keys apart, as a hand types them: two presses of one key within an update
# count as one, and an update takes its typed text before its keys.
sleep 0.1
xdotool key --delay 60 BackSpace
# The caret to before "реку", "бурную " typed there, and the stray "Х" deleted.
xdotool key --delay 60 Left Left Left Left
sleep 0.1
xdotool type --delay 60 "бурную "
xdotool key --delay 60 Home Delete
sleep 0.1
xdotool key Tab
sleep 0.1
xdotool type --delay 60 "Сожгите веревку"
sleep 0.3
shot typed
xdotool key Return
sleep 0.3
layout us
shot accepted
[ "$(pixel accepted 740 322)" = "E6E6E0" ] && fail "the panel is still open after Enter"

ctrl_key s
sleep 0.4
before=$(ls "$levels" | grep -i '\.map$' | wc -l)
# The list in save mode: "+" after the shipped levels (five columns 84 apart from x 344, rows from y 256).
click $((344 + 84 * (before % 5))) $((256 + 84 * (before / 5)))
sleep 0.4
new=$(ls -t "$levels" | grep -i '\.map$' | head -n 1)
[ -n "$new" ] || fail "no level file was written"
name=$(record_text "$levels/$new" NAME)
task=$(record_text "$levels/$new" TASK)
[ "$name" = "Мост через бурную реку" ] || fail "the NAME record holds '$name'"
[ "$task" = "Сожгите веревку" ] || fail "the TASK record holds '$task'"

# Esc leaves the level as it was: saving again writes the same bytes.
sum=$(md5sum <"$levels/$new")
xdotool key t
sleep 0.2
layout ru
xdotool type --delay 60 "лишнее"
xdotool key Escape
sleep 0.2
layout us
ctrl_key s
sleep 0.4
[ "$(md5sum <"$levels/$new")" = "$sum" ] || fail "Esc changed the level"

# The editor menu's button below "Играть" opens the panel too.
click 90 32
sleep 0.2
shot menu
click 512 544
sleep 0.3
shot from_menu
[ "$(pixel from_menu 740 322)" = "E6E6E0" ] || fail "the menu's button did not open the panel"
xdotool key Escape
sleep 0.2
click 512 440   # "Закрыть"

# The list's preview names the level: open the list and rest on the new entry.
ctrl_key o
sleep 0.4
i=$(ls "$levels" | grep -i '\.map$' | sort -f | grep -n -x -F "$new" | cut -d: -f1)
move $((344 + 84 * ((i - 1) % 5))) $((256 + 84 * ((i - 1) / 5)))
sleep 0.6
shot preview
keep_shot typed level_text.png
keep_shot preview level_text_preview.png
keep_shot menu level_text_menu.png
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended by itself"
stop_game
echo ok
