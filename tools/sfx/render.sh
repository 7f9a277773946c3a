#!/usr/bin/env bash
# Renders the sound effects from tools/sfx/sounds.txt into data/sound/*.wav.
# Usage: tools/sfx/render.sh [NAME...]   (run from anywhere; builds sfx if needed)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD:-$root/build}"
[ -d "$build" ] || cmake -S "$root" -B "$build" > /dev/null
cmake --build "$build" --target sfx -j2 > /dev/null
mkdir -p "$root/data/sound"
"$build/bin/sfx" "$root/tools/sfx/sounds.txt" "$root/data/sound" "$@"
echo "wrote $(cd "$root" && ls data/sound/*.wav | tr '\n' ' ')"
