#!/usr/bin/env bash
# The software window under Xvfb, where GL is llvmpipe: the game maps no GL
# library, and what it shows after drawing only what changed is exactly what
# a full redraw shows, at its own size, scaled, and while a level plays.
# With ZENGL_RENDERER=gpu it draws through GL instead (and so maps it).
set -u
bin=$1
src=$2
. "$src/tests/scripts/window_lib.sh"
in_xvfb 170 1600x1000 xdotool import convert compare
start_game "$bin" "$src" "$tmp"

# A GL library or Mesa's drivers in the game's process.
gl_mapped() { grep -q -E '/libGL|/libEGL|/libGLX|_dri\.so|libLLVM' "/proc/$GAME_PID/maps"; }
gl_mapped && fail "the game mapped a GL library under Xvfb"

# The window as the frames drawn since the last change leave it, against the
# window drawn whole: unmapping and mapping it again loses its picture and
# has the engine draw it whole. The periodic full redraw is two seconds
# apart; the first shot follows the last change by less.
same_as_whole() {
  shot "$1"
  xdotool windowunmap --sync "$WID"
  xdotool windowmap --sync "$WID"
  sleep 0.4
  shot "$1_whole"
  local differ
  differ=$(compare -metric AE "$GAME_TMP/$1.png" "$GAME_TMP/$1_whole.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "$1: $differ pixels differ from the window drawn whole"
}

# Objects placed, one picked and dragged: a block, a ball, a bomb.
click 50 260; click 354 174
click 50 420; click 564 174
click 130 100; click 460 300
click 50 100                    # the arrow: pick
click 354 174; sleep 0.1
xdotool mousedown 1; move 390 250; sleep 0.2; move 420 300; sleep 0.2; xdotool mouseup 1
sleep 0.3
same_as_whole edited

# The editor menu over a veil, and gone again.
click 90 32; sleep 0.3
same_as_whole menu
click 512 440; sleep 0.3       # "Закрыть"
same_as_whole closed

# Level 012 played with its solution's presses (beams turning, bombs going
# off; frames in play differ even when paused, as its beams are traced again
# every tick), then stopped: the editor's picture again. Then scaled to a
# window of another shape, bars beside the picture.
click 90 32; click 512 388; sleep 0.3
click 428 424; sleep 0.5       # 1012.map, the twelfth entry
click 462 25                   # play
sleep 0.3
for _ in 1 2 3; do click 374 594; done
for _ in 1 2 3; do click 346 174; done
sleep 2.5
click 561 25; sleep 0.3        # stop
same_as_whole stopped
WX=0; WY=0; WW=1600; WH=900
xdotool windowmove "$WID" 0 0 windowsize "$WID" 1600 900
sleep 1
# A block placed at game (564, 300), the picture 1200 px wide from x 200:
# the block tool at game (50, 260) is at (259, 305), the place at (861, 352);
# the block lands on the grid dot at game (564, 314), window (861, 368).
click 259 305; click 861 352
sleep 0.3
same_as_whole scaled
dark scaled 861 368 || fail "no block placed in the scaled window"
[ "$(pixel scaled_whole 100 450)" = "000000" ] || fail "no bar left of the scaled picture"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended by itself"
stop_game

# Forced to GL, the game draws its window through it.
export ZENGL_RENDERER=gpu
WW=1024; WH=768
launch_game
gl_mapped || fail "ZENGL_RENDERER=gpu: no GL library in the game's process"
stop_game
echo ok
