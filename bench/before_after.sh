#!/usr/bin/env bash
# The figures of the engine's goals, for a build before a change and one
# after it, in alternating runs on this machine: the software renderer's
# editor frame (editing and playing the stress level), the game's peak
# resident memory playing the stress level, its CPU in the states of
# bench/game_cpu.sh, and the window's start-up. Each run notes the load
# average, which the figures depend on: other work on the machine makes
# them worse.
#   bench/before_after.sh BEFORE_BIN AFTER_BIN SOURCE_DIR [RUNS]
# BEFORE_BIN may be "-": the after figures alone. RUNS pairs (3 by default).
set -u
before=$1
after=$(cd "$2" && pwd)
src=$(cd "$3" && pwd)
runs=${4:-3}
[ "$before" = - ] || before=$(cd "$before" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

load() { cut -d' ' -f1-3 /proc/loadavg; }

# One run of every figure for the build in BIN, as name=value lines.
figures() {
  local bin=$1 probe
  "$bin/frame_bench" --frames 300 --benchmark_filter='BM_EditorFrame/state:[01]' 2>/dev/null |
    grep -oE 'frame_ms_(editing|playing)=[0-9.]+'
  bash "$src/bench/game_memory.sh" "$bin" "$src" | grep -oE 'game_peak_rss_mb=[0-9.]+'
  bash "$src/bench/game_cpu.sh" "$bin" "$src" | grep -oE 'cpu_[a-z_]+_pct=[0-9.]+'
  # The start-up through this tree's harness, against the build's engine.
  probe="$tmp/startup"
  rm -rf "$probe" && mkdir -p "$probe"
  cp "$after/startup_bench" "$probe/" && ln -s "$bin/libZenGL.so" "$probe/libZenGL.so"
  bash "$src/bench/game_startup.sh" "$probe" 5 | grep -oE 'startup_ms_chosen=[0-9.]+|gl_mapped_chosen=[0-9/]+'
}

for run in $(seq 1 "$runs"); do
  for which in before after; do
    [ "$which" = before ] && [ "$before" = - ] && continue
    bin=$after
    [ "$which" = before ] && bin=$before
    echo "run $run $which: load $(load)" >&2
    {
      echo "load_at_start=$(load | cut -d' ' -f1)"
      figures "$bin"
      echo "load_at_end=$(load | cut -d' ' -f1)"
    } | sed "s/^/$which $run /" >>"$tmp/all"
  done
done

# One line a figure: every run's value, before and after.
awk '
  { split($3, kv, "="); key = kv[1]; v[$1, key] = v[$1, key] (v[$1, key] == "" ? "" : " / ") kv[2]
    if (!(key in seen)) { seen[key] = 1; order[++n] = key } }
  END {
    printf "%-26s | %-32s | %s\n", "figure", "before (each run)", "after (each run)"
    for (i = 1; i <= n; i++) printf "%-26s | %-32s | %s\n", order[i], v["before", order[i]], v["after", order[i]]
  }' "$tmp/all"
