#!/usr/bin/env bash
# The Debian package: built with cpack from this build, checked by lintian,
# extracted into a scratch root (no system-wide install) and its command run
# under Xvfb with XDG_DATA_HOME pointed at a scratch folder. The window opens,
# the shipped levels are in the player's folder, a level saved through the
# menus lands there, so does the settings file, and nothing lands in the
# installed tree; a later start neither overwrites the player's levels nor
# brings back one they deleted.
set -u
. "$2/tests/scripts/window_lib.sh"
in_xvfb 170 1280x1024 cpack dpkg-deb lintian xdotool import convert
build=$(dirname "$bin")

cpack --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb=$(ls "$tmp"/pkg/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no .deb was made"
lintian "$deb" >"$tmp/lintian.txt" 2>&1
grep '^E:' "$tmp/lintian.txt" && fail "lintian reports errors"
echo "lintian: $(grep -c '^W:' "$tmp/lintian.txt") warnings, no errors"

root="$tmp/root"
dpkg-deb -x "$deb" "$root" || fail "cannot extract $deb"
share="$root/usr/share/games/laserpuzzle/data"
for f in usr/games/laserpuzzle usr/lib/games/laserpuzzle/laserpuzzle usr/lib/games/laserpuzzle/libZenGL.so \
  usr/share/games/laserpuzzle/data/panel_r.png usr/share/games/laserpuzzle/data/font_1.zfi \
  usr/share/applications/laserpuzzle.desktop usr/share/icons/hicolor/256x256/apps/laserpuzzle.png \
  usr/share/man/man6/laserpuzzle.6.gz usr/share/doc/laserpuzzle/copyright; do
  [ -e "$root/$f" ] || fail "the package has no $f"
done
# Every level of the source tree's level folder ships, and nothing else of data/.
want=$(cd "$src/data/level" && ls | grep -i '\.map$' | sort)
got=$(cd "$share/level" && ls | sort)
[ -n "$want" ] && [ "$want" = "$got" ] || fail "shipped levels: '$got', expected '$want'"
# Every sound too.
want=$(cd "$src/data/sound" && ls | grep -i '\.wav$' | sort)
got=$(cd "$share/sound" && ls | sort)
[ -n "$want" ] && [ "$want" = "$got" ] || fail "shipped sounds: '$got', expected '$want'"
[ "$(cd "$share" && find . -type f | grep -v '^./level/' | grep -v '^./sound/' | sort | tr '\n' ' ')" = "./font_1.zfi ./panel_r.png " ] ||
  fail "unexpected files in the package's data: $(cd "$share" && find . -type f)"
grep -q '^Exec=laserpuzzle$' "$root/usr/share/applications/laserpuzzle.desktop" || fail "the desktop entry does not run laserpuzzle"

GAME_TMP="$tmp"
user="$tmp/xdg/laserpuzzle"
levels="$user/data/level"
XDG_DATA_HOME="$tmp/xdg" "$root/usr/games/laserpuzzle" >"$tmp/out" 2>"$tmp/err" &
GAME_PID=$!
await_window
# The shipped levels were copied in before the game started, the GUI files are links.
for f in "$root"/usr/share/games/laserpuzzle/data/level/*.map; do
  cmp -s "$f" "$levels/${f##*/}" || fail "${f##*/} was not copied into the player's folder"
done
[ -L "$user/data/panel_r.png" ] && [ -L "$user/data/font_1.zfi" ] || fail "the GUI files are not linked"
[ -L "$user/data/sound" ] && [ -f "$user/data/sound/blast.wav" ] || fail "the sounds are not linked"
before=$(ls "$levels" | grep -i '\.map$' | wc -l)

# A block, then "Меню", "Сохранить", "+" (the list's slot after the last level).
click 50 260; move 354 174; sleep 0.15; click 354 174
from_menu 512 336   # "Сохранить"
click $((344 + 84 * (before % 5))) $((256 + 84 * (before / 5)))
sleep 0.5
after=$(ls "$levels" | grep -i '\.map$' | wc -l)
[ "$after" -eq $((before + 1)) ] || fail "expected one new level in the player's folder, found $((after - before))"
new=$(ls -t "$levels" | grep -i '\.map$' | head -n 1)
[ "$(stat -c %s "$levels/$new")" -eq 80 ] || fail "$new is not one record"
# A choice (B shows the beams' paths) is kept beside the levels.
xdotool key b
sleep 0.3
grep -qx 'beam_paths=1' "$user/data/settings.txt" 2>/dev/null || fail "the choice of B is not in the player's settings file"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended by itself"
stop_game
echo "saved $new into the player's folder"
[ -z "$(find "$root" -newer "$deb" -type f)" ] || fail "files were written into the installed tree: $(find "$root" -newer "$deb" -type f)"

# A later start: the player's change to a shipped level stays, a deleted one stays deleted.
first=$(ls "$user/data/level" | grep -i '\.map$' | sort | head -n 1)
second=$(ls "$user/data/level" | grep -i '\.map$' | sort | sed -n 2p)
printf 'mine' >"$user/data/level/$first"
rm "$user/data/level/$second"
# With no display the game ends at once, after its folder has been prepared.
env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$tmp/xdg" timeout 20 "$root/usr/games/laserpuzzle" >/dev/null 2>&1
[ "$(cat "$user/data/level/$first")" = mine ] || fail "a later start overwrote the player's $first"
[ ! -e "$user/data/level/$second" ] || fail "a later start brought back $second, which the player deleted"
# Links the command did not make are never written through: a shipped level's
# name that is a dangling link, and a list of offered levels that links to a
# file of the player's. Each gets one warning, and the game still starts.
hostile="$tmp/hostile"
mkdir -p "$hostile/laserpuzzle/data/level" "$tmp/elsewhere"
printf 'my notes\n' >"$tmp/elsewhere/notes.txt"
ln -s "$tmp/elsewhere/notes.txt" "$hostile/laserpuzzle/shipped-levels"
ln -s "$tmp/elsewhere/gone.map" "$hostile/laserpuzzle/data/level/$first"
sum_before=$(cd "$tmp/elsewhere" && find . -type f -exec sha256sum {} + | sort)
err=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$hostile" timeout 20 "$root/usr/games/laserpuzzle" 2>&1 >/dev/null)
sum_after=$(cd "$tmp/elsewhere" && find . -type f -exec sha256sum {} + | sort)
[ "$sum_before" = "$sum_after" ] || fail "the command wrote through a link: $sum_after"
[ ! -e "$tmp/elsewhere/gone.map" ] || fail "the command created the dangling link's target"
grep -q "cannot open the window" <<<"$err" || fail "the game did not start past the links: $err"
[ "$(grep -c 'shipped-levels' <<<"$err")" -eq 1 ] || fail "expected one warning about shipped-levels: $err"
[ "$(grep -c "$first" <<<"$err")" -eq 1 ] || fail "expected one warning about the link at $first: $err"
second_copy="$hostile/laserpuzzle/data/level/$second"
cmp -s "$share/level/$second" "$second_copy" || fail "the other shipped levels were not copied past the links"

# Without XDG_DATA_HOME the folder is under HOME.
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$tmp/home" timeout 20 "$root/usr/games/laserpuzzle" >/dev/null 2>&1
[ -n "$(ls "$tmp/home/.local/share/laserpuzzle/data/level" 2>/dev/null)" ] || fail "no levels in ~/.local/share/laserpuzzle"
echo ok
