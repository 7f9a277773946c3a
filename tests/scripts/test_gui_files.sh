#!/usr/bin/env bash
# The real game with a GUI file that is missing or unusable: it stops at
# start-up with a message naming the file and a failure status, quickly and
# without blocking, and nothing around its folder changes. Files that fail
# before decoding stop it before any window (run here without a display);
# files that only fail to decode stop it once the window is up, with the
# message box that a missing engine gets, which is closed here.
set -u
bin=$1
src=$2
. "$src/tests/scripts/window_lib.sh"
[ -x "$bin/xclose" ] || { echo "missing $bin/xclose"; exit 1; }
in_xvfb 170 1280x1024 xwininfo sha256sum setpriv

outer="$tmp/around"
game="$outer/game"
mkdir -p "$outer"
chmod 755 "$tmp" "$outer"
echo "not to be touched" >"$outer/x.map"
print_around() { (cd "$outer" && find . -path ./game -prune -o -print0 | sort -z | xargs -0 ls -ld --time-style=+ &&
  find . -path ./game -prune -o -type f -print0 | sort -z | xargs -0 sha256sum); }
fresh() {
  rm -rf "$game"
  mkdir -p "$game"
  cp -r "$src/data" "$game/"
  rm -rf "$game"/data/recovery*
  chmod -R a+rX "$game"
}
fresh
around=$(print_around)

# $1 file, $2 what makes it, $3 the reason the message gives, $4 "nobody" to run unprivileged
check() {
  local file=$1 make=$2 why=$3 who=${4:-} status=0
  fresh
  rm -f "$game/data/$file"
  (cd "$game/data" && eval "$make") || { echo "FAIL: cannot make $file: $make"; exit 1; }
  local run=(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$bin/laserpuzzle")
  if [ "$who" = nobody ] && [ "$(id -u)" = 0 ]; then
    run=(setpriv --reuid=65534 --regid=65534 --clear-groups "${run[@]}")
  fi
  (cd "$game" && "${run[@]}" >"$tmp/out" 2>"$tmp/err") || status=$?
  [ "$status" -ne 124 ] || { echo "FAIL: $file, $make: the game hung"; exit 1; }
  [ "$status" -ne 0 ] || { echo "FAIL: $file, $make: exit status 0"; exit 1; }
  if ! grep -qxF "Error while loading data/$file: $why" "$tmp/err"; then
    echo "FAIL: $file, $make: expected 'Error while loading data/$file: $why', got:"
    cat "$tmp/err"
    exit 1
  fi
  grep -q "cannot open the window" "$tmp/err" && { echo "FAIL: $file, $make: it went on to the window"; exit 1; }
  [ "$(print_around)" = "$around" ] || { echo "FAIL: $file, $make: something around the game's folder changed"; exit 1; }
  echo "ok: $file, $make: status $status"
}

for f in panel_r.png font_1.zfi; do
  check "$f" ":" "No such file or directory"
  check "$f" ": > $f" "the file is empty"
  check "$f" "truncate -s 1G $f" "File too large"
  check "$f" "mkfifo $f" "not a regular file but a FIFO"
  check "$f" "mkdir $f" "not a regular file but a folder"
  check "$f" "ln -s $f $f" "Too many levels of symbolic links"
  check "$f" "ln -s nowhere $f" "No such file or directory"
  check "$f" "ln -s /dev/zero $f" "not a regular file but a device"
  check "$f" "cp '$src/data/$f' $f && chmod 000 $f" "Permission denied" nobody
done
check panel_r.png "head -c 5000 /dev/urandom > panel_r.png" "not a PNG picture"
# The shipped picture with its header claiming 20000 x 20000 pixels.
check panel_r.png "cp '$src/data/panel_r.png' . && printf '\\000\\000\\116\\040\\000\\000\\116\\040' |
  dd of=panel_r.png bs=1 seek=16 conv=notrunc 2>/dev/null" \
  "the picture is 20000 x 20000 pixels, not 1024 x 512 up to 4096 x 4096"

# Files whose damage only decoding finds: the window opens, the box says it,
# and once it is closed the game ends with a failure status.
GAME_TMP=$tmp
for f in panel_r.png font_1.zfi; do
  fresh
  head -c $(($(stat -c %s "$src/data/$f") / 2)) "$src/data/$f" >"$game/data/$f"
  (cd "$game" && exec "$bin/laserpuzzle" >"$tmp/out" 2>"$tmp/err") &
  GAME_PID=$!
  box=""
  for _ in $(seq 1 60); do
    box=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Error".*/\1/p' | head -n 1)
    [ -n "$box" ] && break
    sleep 0.25
  done
  [ -n "$box" ] || fail "$f cut in half: no message box"
  grep -q "^Error while loading data/$f: the engine could not load the " "$tmp/err" || fail "$f cut in half: no message"
  # Closed as a window manager's close button closes it.
  "$bin/xclose" $((box)) || fail "cannot close the message box"
  for _ in $(seq 1 20); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.25; done
  kill -0 "$GAME_PID" 2>/dev/null && fail "$f cut in half: the game still runs after the box"
  wait "$GAME_PID"
  status=$?
  GAME_PID=""
  [ "$status" -ne 0 ] || fail "$f cut in half: exit status 0"
  [ "$(print_around)" = "$around" ] || fail "$f cut in half: something around the game's folder changed"
  echo "ok: $f cut in half: the box, then status $status"
done
echo ok
