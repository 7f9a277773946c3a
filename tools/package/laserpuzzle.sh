#!/bin/sh
# Starts Laser Puzzle in the player's own folder. The game reads data/ and
# saves its levels into data/level/ of the folder it runs in, so each player
# gets $XDG_DATA_HOME/laserpuzzle (by default ~/.local/share/laserpuzzle):
# the GUI files and the sounds there are links to the installed ones, and
# each level that ships is copied in once. Nothing is ever written under the
# installed tree.
set -eu
prefix=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
game="$prefix/lib/games/laserpuzzle/laserpuzzle"
shipped="$prefix/share/games/laserpuzzle/data"

case "${XDG_DATA_HOME:-}" in
  /*) base=$XDG_DATA_HOME ;;
  *)
    # Unset, empty or relative: the XDG default.
    [ -n "${HOME:-}" ] || { echo "laserpuzzle: HOME is not set" >&2; exit 1; }
    base=$HOME/.local/share
    ;;
esac
dir=$base/laserpuzzle
mkdir -p "$dir/data/level"

# Links follow the installed files through upgrades; a file the player put
# there in their place is left alone. The sounds are one link to their folder.
for f in panel_r.png font_1.zfi sound; do
  if [ -L "$dir/data/$f" ] || [ ! -e "$dir/data/$f" ]; then
    ln -sfn "$shipped/$f" "$dir/data/$f"
  fi
done

# Each shipped level is offered once: copied unless a file of that name is
# there already (never over the player's own), and not again once the
# player has deleted it. Levels added by a later version are offered then.
# Nothing is written through a link this script did not make: a level name
# or the list of offered levels that is a link is left alone, with a warning.
warn() { echo "laserpuzzle: $*" >&2; }
offered="$dir/shipped-levels"
record=true
if [ -L "$offered" ] || { [ -e "$offered" ] && [ ! -f "$offered" ]; }; then
  warn "$offered is not a plain file; left alone, so shipped levels may be offered again"
  record=false
elif ! : 2>/dev/null >>"$offered"; then
  warn "cannot write $offered; shipped levels may be offered again"
  record=false
fi
for f in "$shipped"/level/*.map; do
  [ -f "$f" ] || continue
  name=${f##*/}
  target="$dir/data/level/$name"
  [ -f "$offered" ] && grep -qxF "$name" "$offered" && continue
  if [ -L "$target" ] && [ ! -e "$target" ]; then
    # Offered again at the next start, once the link is mended or gone.
    warn "$target is a link to nothing; $name is not copied"
    continue
  fi
  if [ ! -e "$target" ] && [ ! -L "$target" ]; then
    cp "$f" "$target" || { warn "cannot copy $name into $dir/data/level"; continue; }
  fi
  if $record; then echo "$name" 2>/dev/null >>"$offered" || record=false; fi
done

cd "$dir"
exec "$game" "$@"
