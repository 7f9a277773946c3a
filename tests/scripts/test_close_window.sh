#!/usr/bin/env bash
# Closing the window as a window manager's close button does (WM_DELETE_WINDOW,
# sent by the xclose helper): with nothing unsaved the game ends at once; with
# unsaved work it asks first, and each answer does what it says.
set -u
. "$2/tests/scripts/window_lib.sh"
in_xvfb 170 1280x1024 xdotool import convert "$bin/xclose"
levels="$tmp/game/data/level"
recovery="$tmp/game/data/recovery.map"

# A block at map (140, 140) = screen (354, 174).
place_block() { click 50 260; move 354 174; sleep 0.15; click 354 174; }
# The veil darkens the whole window, the background too.
veiled() { shot "$1"; dark "$1" 900 720; }

# 1. Nothing changed: the window closes at once.
start_game "$bin" "$src" "$tmp"
close_window
ended "closing an untouched level"

# 2. Unsaved work: the question; "Отмена" goes back, "Не сохранять" ends.
start_game "$bin" "$src" "$tmp"
shipped=$(ls "$levels" | wc -l)
place_block
close_window
veiled asked || fail "no question after closing with unsaved work"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended without asking"
keep_shot asked close.png
click 512 440          # "Отмена"
sleep 0.3
veiled cancelled && fail "the question is still shown after Отмена"
dark cancelled 362 182 || fail "the block is gone after Отмена"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended after Отмена"
close_window
veiled asked_again || fail "no question the second time"
click 512 388          # "Не сохранять"
ended "Не сохранять"
[ -e "$recovery" ] && fail "Не сохранять left a recovery file"
[ "$(ls "$levels" | wc -l)" -eq "$shipped" ] || fail "Не сохранять wrote a level: $(ls "$levels")"

# 3. "Сохранить": the level list in save mode; the game ends once saved.
start_game "$bin" "$src" "$tmp"
before=$(ls "$levels" | wc -l)
place_block
close_window
click 512 336          # "Сохранить"
sleep 0.3
shot list
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before saving"
click $((344 + 84 * (before % 5))) $((256 + 84 * (before / 5)))   # "+", after the shipped levels
ended "saving before closing"
[ "$(ls "$levels" | wc -l)" -eq $((before + 1)) ] || fail "no new level file"
new=$(ls -t "$levels" | head -n 1)
size=$(stat -c %s "$levels/$new" 2>/dev/null)
[ "$size" = "80" ] || fail "$new has '$size' bytes, expected one record of 80"
[ -e "$recovery" ] && fail "a saved level left a recovery file"
echo ok
