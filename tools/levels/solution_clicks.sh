#!/usr/bin/env bash
# Prints a level's stored solution, from its text source, as mouse clicks
# X,Y@T at its turn buttons in the game's window (the map drawn at (214, 34),
# each button 50 pixels left or right of its object): what levelsim's --click
# takes and what a window test clicks.
# Usage: tools/levels/solution_clicks.sh tools/levels/1012.txt
set -euo pipefail
awk 'BEGIN { n = 0 }
/^(MAPOBJ|LAZBOX|BOOMBA) / {
  for (i = 3; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "x") x[n] = kv[2]; if (kv[1] == "y") y[n] = kv[2] }
  n++
}
/^SOLUTION / {
  for (i = 2; i <= NF; i++) {
    split($i, p, /[:@]/)
    printf "%d,%d@%d\n", 214 + x[p[1]] + (p[2] == "left" ? -50 : 50), 34 + y[p[1]], p[3]
  }
}' "$1"
