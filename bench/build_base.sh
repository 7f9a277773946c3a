#!/usr/bin/env bash
# Builds the game, its engine and its benchmarks as they were at git REF, for
# bench/before_after.sh: the sources in DIR/src, the build in DIR/build (the
# programs in DIR/build/bin). Fails, saying why, when REF is not in this
# clone (a shallow one, say).
#   bench/build_base.sh REF DIR
set -eu
ref=$1
dir=$2
commit=$(git rev-parse --verify -q "$ref^{commit}") || { echo "build_base: $ref is not in this clone"; exit 1; }
if [ "$(cat "$dir/ref" 2>/dev/null)" != "$commit" ]; then
  rm -rf "$dir/src"
  mkdir -p "$dir/src"
  git archive "$commit" | tar -x -C "$dir/src"
  echo "$commit" >"$dir/ref"
fi
cmake -S "$dir/src" -B "$dir/build" -DGAME_TESTS=ON -DGAME_BENCH=ON >/dev/null
cmake --build "$dir/build" -j "${JOBS:-2}" --target laserpuzzle ZenGL frame_bench game_bench >/dev/null
echo "build_base: $ref built in $dir/build"
