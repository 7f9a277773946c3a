# Helpers for the real-window scripts, the benchmarks' and the screenshots':
# each runs under its own Xvfb, with the game started in a scratch copy of
# data/ so no shipped level is touched.
#   in_xvfb [--skip-missing] SECONDS WxH TOOL... [-- ARG...]
#                            the rest of the script runs under its own Xvfb (see below)
#   missing_tool TOOL...     prints the first tool not installed; status 1 when all are
#   start_game BIN SRC TMP   copies SRC/data to TMP/game, starts the game there
#   launch_game              starts it again there, the copy as the last run left it
#   await_window             waits for a game started otherwise (GAME_PID, GAME_TMP set)
#   move X Y                 moves the mouse
#   click X Y [BUTTON]       moves, waits, clicks, waits (the 15 ms timer sees each step)
#   from_menu X Y            "Меню", then its item at X Y, and a moment for what it shows
#   shot NAME                screenshot of the window as TMP/NAME.png
#   pixel NAME X Y           the pixel's hex colour, RRGGBB
#   channels NAME X Y        sets R, G and B to the pixel's channels, 0 to 255
#   dark NAME X Y            true when every channel is below 0x40 (the black looks)
#   stop_game                ends the game
#   close_window             asks the window to close, as a window manager's close button does
#   ended WHAT               the game has ended by itself within 5 s, with status 0

# A script is called as SCRIPT BIN_DIR SOURCE_DIR [ARG...] and sources this
# file, which sets bin and src from those (sourced with arguments of its own,
# from those instead).
set -u
bin=${1:-}
src=${2:-}

# Called outside Xvfb, in_xvfb checks the tools (a path names a program of our
# own), runs the same script again under xvfb-run (a screen of WxH, at most
# SECONDS) with BIN_DIR and SOURCE_DIR made absolute and the ARGs after them,
# and a scratch folder; it exits with that run's status once the folder is
# gone. A missing tool fails the script, or with --skip-missing is named and
# the script ends with status 0. Called in that second run it sets tmp to the
# scratch folder and returns: the rest of the script is the test.
in_xvfb() {
  local skip="" seconds screen tool status tools=()
  [ "$1" = --skip-missing ] && { skip=1; shift; }
  seconds=$1 screen=$2
  shift 2
  while [ $# -gt 0 ] && [ "$1" != -- ]; do tools+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  if [ -n "${WINDOW_TEST_TMP:-}" ]; then
    tmp=$WINDOW_TEST_TMP
    return 0
  fi
  if tool=$(missing_tool xvfb-run "${tools[@]}"); then
    [ -n "$skip" ] && { echo "$(basename "$0" .sh): $tool is missing, skipped"; exit 0; }
    echo "missing $tool"
    exit 1
  fi
  tmp=$(mktemp -d)
  WINDOW_TEST_TMP=$tmp timeout "$seconds" xvfb-run -a -s "-screen 0 ${screen}x24" \
    bash "$(cd "$(dirname "$0")" && pwd)/$(basename "$0")" "$(cd "$bin" && pwd)" "$(cd "$src" && pwd)" "$@"
  status=$?
  rm -rf "$tmp"
  exit "$status"
}

missing_tool() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool"; return 0; }
  done
  return 1
}

start_game() {
  GAME_BIN=$1; GAME_TMP=$3
  mkdir -p "$GAME_TMP/game"
  cp -r "$2/data" "$GAME_TMP/game/"
  mkdir -p "$GAME_TMP/game/data/level"
  # Every run starts without unsaved work left by a crashed one.
  rm -rf "$GAME_TMP"/game/data/recovery*
  launch_game
}

# Starts the game again in the same scratch copy (for runs after a crash).
launch_game() {
  (cd "$GAME_TMP/game" && exec "$GAME_BIN/laserpuzzle" >>"$GAME_TMP/out" 2>>"$GAME_TMP/err") &
  GAME_PID=$!
  await_window
}

# Waits for the game's window and its first drawn frame; sets WID, WX, WY.
await_window() {
  # A window seen while it is still being set up can vanish again: look
  # until one answers for its geometry.
  local geom=""
  for _ in $(seq 1 60); do
    WID=$(timeout 5 xdotool search --sync --name '^Test$' 2>/dev/null | tail -n 1)
    [ -n "$WID" ] && geom=$(xdotool getwindowgeometry "$WID" 2>/dev/null) && break
    sleep 0.5
  done
  [ -n "$geom" ] || fail "no window named Test appeared"
  # Without a window manager the engine places the window itself; every
  # position below is in window pixels.
  WX=$(sed -n 's/.*Position: *\([0-9]*\),\([0-9]*\).*/\1/p' <<<"$geom")
  WY=$(sed -n 's/.*Position: *\([0-9]*\),\([0-9]*\).*/\2/p' <<<"$geom")
  [ -n "$WX" ] && [ -n "$WY" ] || fail "no window position in: $geom"
  # Wait for the first drawn frame: the background colour away from the grid.
  for _ in $(seq 1 40); do
    shot first
    [ "$(pixel first 512 384)" = "505050" ] && return 0
    sleep 0.25
  done
  fail "the editor never drew its background"
}

fail() {
  echo "FAIL: $*"
  [ -n "${SHOTS_DIR:-}" ] && cp "$GAME_TMP"/*.png "$SHOTS_DIR/" 2>/dev/null
  [ -n "${GAME_TMP:-}" ] && [ -s "$GAME_TMP/err" ] && { echo "--- stderr"; cat "$GAME_TMP/err"; }
  stop_game
  exit 1
}

stop_game() {
  [ -n "${GAME_PID:-}" ] || return 0
  kill -TERM "$GAME_PID" 2>/dev/null
  for _ in $(seq 1 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
}

# The xclose helper sends WM_DELETE_WINDOW: there is no window manager under Xvfb.
close_window() {
  "$GAME_BIN/xclose" "$WID" || fail "cannot send the close request"
  sleep 0.5
}

ended() {
  for _ in $(seq 1 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$GAME_PID" 2>/dev/null && fail "$1: the game is still running"
  wait "$GAME_PID"
  local status=$?
  GAME_PID=""
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
}

move() {
  xdotool mousemove $((WX + $1)) $((WY + $2))
}

click() {
  move "$1" "$2"
  sleep 0.1
  xdotool click "${3:-1}"
  sleep 0.15
}

from_menu() {
  click 90 32
  click "$1" "$2"
  sleep 0.2
}

# The window's size, when something has changed it from 1024 x 768.
WW=1024; WH=768
shot() {
  import -window root -crop "${WW}x${WH}+$WX+$WY" +repage "$GAME_TMP/$1.png" 2>/dev/null
}

pixel() {
  convert "$GAME_TMP/$1.png" -depth 8 -format "%[hex:p{$2,$3}]" info: 2>/dev/null | cut -c1-6
}

channels() {
  local hex
  hex=$(pixel "$1" "$2" "$3")
  [ -n "$hex" ] || return 1
  R=$((16#${hex:0:2})); G=$((16#${hex:2:2})); B=$((16#${hex:4:2}))
}

dark() {
  channels "$1" "$2" "$3" && [ "$R" -lt 64 ] && [ "$G" -lt 64 ] && [ "$B" -lt 64 ]
}

# The number of near-black pixels (text) in a W x H box centred on (X, Y) of shot NAME.
text_pixels() {
  convert "$GAME_TMP/$1.png" -crop "$4x$5+$(($2 - $4 / 2))+$(($3 - $5 / 2))" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[:,() ]+' '/^[0-9]/ { if ($3 < 64 && $4 < 64 && $5 < 64) n++ } END { print n + 0 }'
}

# The lowest y in column X between Y0 and Y1 whose pixel is dark, or nothing.
lowest_dark() {
  local name=$1 x=$2 y0=$3 y1=$4 found=""
  local column
  column=$(convert "$GAME_TMP/$name.png" -crop "1x$((y1 - y0))+$x+$y0" +repage -depth 8 txt:- 2>/dev/null)
  # Lines look like "0,12: (37,42,49)  #252A31  srgb(37,42,49)".
  found=$(awk -F'[:,() ]+' '/^[0-9]/ { if ($3 < 64 && $4 < 64 && $5 < 64) y = $2 }
      END { if (y != "") print y }' <<<"$column")
  [ -n "$found" ] && echo $((y0 + found))
}

# Copies a screenshot to $SHOTS_DIR when that is set (for the README's pictures).
keep_shot() {
  [ -n "${SHOTS_DIR:-}" ] && cp "$GAME_TMP/$1.png" "$SHOTS_DIR/$2"
  return 0
}

# The keyboard's layout: Latin for the shortcuts, Cyrillic while typing, as a
# Russian user switches. xdotool then finds every letter in the keymap as it
# stands; a letter it lacks is mapped in for a moment, and the game may read
# the key after the mapping is gone. Needs setxkbmap.
layout() {
  setxkbmap -layout "$1" || fail "cannot set the keyboard layout $1"
  sleep 0.2
}

# Ctrl held around a key, as a hand does.
ctrl_key() {
  xdotool keydown ctrl
  sleep 0.1
  xdotool key "$1"
  sleep 0.1
  xdotool keyup ctrl
}

# The text of level file FILE's records of KIND ("NAME" or "TASK"), their parts joined.
record_text() {
  local file=$1 kind=$2 n i len text=""
  n=$(($(stat -c %s "$file") / 80))
  for ((i = 0; i < n; i++)); do
    [ "$(od -A n -c -j $((80 * i + 70)) -N ${#kind} "$file" | tr -d ' \n')" = "$kind" ] || continue
    len=$(od -A n -t d4 -j $((80 * i + 8)) -N 4 "$file" | tr -d ' ')
    text+=$(dd if="$file" bs=1 skip=$((80 * i + 12)) count="$len" 2>/dev/null)
  done
  printf '%s' "$text"
}

# The level list's button for list index I: five columns 84 px apart from
# x 344, rows 84 px apart from y 256; prints "X Y".
slot() { echo "$((344 + 84 * ($1 % 5))) $((256 + 84 * ($1 / 5)))"; }
