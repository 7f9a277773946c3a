#!/usr/bin/env bash
# The window's start-up under Xvfb, from zgl_Init to the first frame, with the
# engine choosing its path (which asks GL in a child process which renderer
# it has), and with either path forced, so that no question is asked: the
# difference is what the question costs. RUNS of each, interleaved; prints
# the median of each and whether the game's process mapped a GL library.
#   bench/game_startup.sh BIN_DIR [RUNS]
#     prints startup_ms_chosen=T startup_ms_software=T startup_ms_gpu=T and
#     gl_mapped_chosen=0|1 gl_mapped_software=0|1 gl_mapped_gpu=0|1
set -u
bin=$(cd "$1" && pwd)
runs=${2:-9}
command -v xvfb-run >/dev/null || { echo "game_startup: xvfb-run is missing, skipped"; exit 0; }
[ -x "$bin/startup_bench" ] || { echo "game_startup: no $bin/startup_bench"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/inner.sh" <<'INNER'
bin=$1; runs=$2; out=$3
for _ in $(seq 1 "$runs"); do
  for mode in chosen software gpu; do
    if [ "$mode" = chosen ]; then
      line=$(env -u ZENGL_RENDERER "$bin/startup_bench" 2>/dev/null)
    else
      line=$(ZENGL_RENDERER=$mode "$bin/startup_bench" 2>/dev/null)
    fi
    echo "$mode $line" >>"$out"
  done
done
INNER
timeout $((runs * 60 + 60)) xvfb-run -a -s "-screen 0 1280x1024x24" bash "$tmp/inner.sh" "$bin" "$runs" "$tmp/out"
for mode in chosen software gpu; do
  ms=$(awk -v m="$mode" '$1 == m { sub("window_ms=", "", $2); print $2 }' "$tmp/out" | sort -n |
    awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }')
  gl=$(awk -v m="$mode" '$1 == m { sub("gl_mapped=", "", $3); print $3 }' "$tmp/out" | sort -u | tr '\n' '/' | sed 's:/$::')
  printf 'startup_ms_%s=%s gl_mapped_%s=%s\n' "$mode" "${ms:-none}" "$mode" "${gl:-none}"
done
