#!/usr/bin/env bash
# Shortcuts typed whole, as xdotool, remote desktops and sticky keys send
# them: Ctrl+Z and Ctrl+Y with `xdotool key`, no key held, undo and redo.
set -u
bin=$1
src=$2
. "$src/tests/scripts/window_lib.sh"
in_xvfb 120 1280x1024 xdotool import convert
start_game "$bin" "$src" "$tmp"

# A block at map (140, 140): screen (354, 174), its face around (362, 182).
click 50 260; move 354 174; sleep 0.15; click 354 174
move 700 600; sleep 0.2
shot placed
dark placed 362 182 || fail "no block placed: $(pixel placed 362 182)"

step() {  # keys, then whether the block is there afterwards (yes or no)
  xdotool key --delay 0 "$1"
  sleep 0.4
  shot "$1"
  if dark "$1" 362 182; then [ "$2" = yes ] || fail "$1 left the block"
  else [ "$2" = no ] || fail "$1 did not bring the block back: $(pixel "$1" 362 182)"; fi
  echo "ok: $1"
}
step ctrl+z no
step ctrl+y yes
step ctrl+z no
step ctrl+shift+z yes
# Z alone is no shortcut.
step z yes
stop_game
echo ok
