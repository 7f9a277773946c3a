#!/bin/sh
# Starts Laser Puzzle in the player's own folder. The game reads data/ and
# saves its levels into data/level/ of the folder it runs in, so each player
# gets $XDG_DATA_HOME/laserpuzzle (by default ~/.local/share/laserpuzzle):
# the GUI files there are links to the installed ones, and each level that
# ships is copied in once. Nothing is ever written under the installed tree.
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
# there in their place is left alone.
for f in panel_r.png font_1.zfi; do
  if [ -L "$dir/data/$f" ] || [ ! -e "$dir/data/$f" ]; then
    ln -sfn "$shipped/$f" "$dir/data/$f"
  fi
done

# Each shipped level is offered once: copied unless a file of that name is
# there already (never over the player's own), and not again once the
# player has deleted it. Levels added by a later version are offered then.
offered="$dir/shipped-levels"
touch "$offered"
for f in "$shipped"/level/*.map; do
  [ -f "$f" ] || continue
  name=${f##*/}
  grep -qxF "$name" "$offered" && continue
  [ -e "$dir/data/level/$name" ] || cp "$f" "$dir/data/level/$name"
  echo "$name" >>"$offered"
done

cd "$dir"
exec "$game" "$@"
