#!/usr/bin/env bash
# Renders the game's icon, the laser box tool icon of the GUI art, from the
# art's SVG source at SIZE x SIZE pixels.
# Usage: tools/art/icon.sh SIZE output.png   (run from anywhere)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
size=$1
out=$2
command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing (Debian package librsvg2-bin)" >&2; exit 1; }
# The tool icon's 64 x 64 square at (576, 448) of the 1024 x 512 sheet, scaled to fill the page.
zoom=$(awk -v s="$size" 'BEGIN { printf "%.6f", s / 64 }')
left=$(awk -v s="$size" 'BEGIN { printf "%.6f", -576 * s / 64 }')
top=$(awk -v s="$size" 'BEGIN { printf "%.6f", -448 * s / 64 }')
mkdir -p "$(dirname "$out")"
rsvg-convert --format=png --zoom="$zoom" --left="$left" --top="$top" \
  --page-width="$size" --page-height="$size" --background-color=none "$here/panel_r.svg" -o "$out"
