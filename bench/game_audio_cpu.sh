#!/usr/bin/env bash
# What sound costs the game in a real window under Xvfb while level 012
# ("Relay") plays, its stored solution clicked on its turn buttons: the CPU of
# the whole game and of its audio thread alone (SDL's, which runs the mixer),
# as shares of one core from /proc/PID/task/*/stat, and the game's resident
# memory. Without sound (an audio driver there is none of: no audio thread,
# no sounds loaded), then with it (SDL's disk driver writing to /dev/null at
# the pace of a sound card), twice over, so that a change in the machine's
# load weighs on both alike.
#   bench/game_audio_cpu.sh BIN_DIR SOURCE_DIR [SECONDS]
#     prints, per run, cpu_game_pct, cpu_audio_thread_pct and rss_mb
set -u
. "$2/tests/scripts/window_lib.sh"
seconds=${3:-10}
in_xvfb --skip-missing $((4 * seconds + 240)) 1280x1024 xdotool import convert -- "$seconds"

# Clock ticks of CPU: all the game's threads, and its audio thread's.
ticks_all() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }
ticks_audio() {
  local t n=0
  for t in /proc/"$GAME_PID"/task/*; do
    grep -q '^SDLAudio' "$t/comm" 2>/dev/null || continue
    n=$((n + $(awk '{ print $14 + $15 }' "$t/stat")))
  done
  echo "$n"
}

# One run: LABEL, the audio driver and the file the disk driver writes to.
runs=0
measure_run() {
  local label=$1 a0 a1 s0 s1 w0 w1 rss level i previous c x y t
  runs=$((runs + 1))
  export SDL_AUDIODRIVER=$2 SDL_DISKAUDIOFILE=$3
  start_game "$bin" "$src" "$tmp/$runs"
  unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE
  level=$(ls "$GAME_TMP/game/data/level" | grep -i '\.map$' | sort -f | grep -n '^1012\.map$' | cut -d: -f1)
  [ -n "$level" ] || fail "no level 012"
  i=$((level - 1))
  from_menu 512 388   # "Открыть"
  click $((344 + 84 * (i % 5))) $((256 + 84 * (i / 5)))
  sleep 0.5
  click 462 25        # play
  a0=$(ticks_all); s0=$(ticks_audio); w0=$(date +%s.%N)
  # The solution's presses, about when it makes them (ticks 40 to 120).
  previous=0
  for c in $(bash "$src/tools/levels/solution_clicks.sh" "$src/tools/levels/1012.txt"); do
    x=${c%%,*}; y=${c#*,}; t=${y#*@}; y=${y%@*}
    sleep "$(awk -v d=$((t - previous)) 'BEGIN { printf "%.3f", d * 0.015 }')"
    xdotool mousemove $((WX + x)) $((WY + y)) click 1
    previous=$t
  done
  sleep "$seconds"
  a1=$(ticks_all); s1=$(ticks_audio); w1=$(date +%s.%N)
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$GAME_PID/status")
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while playing"
  stop_game
  awk -v a="$((a1 - a0))" -v s="$((s1 - s0))" -v hz="$(getconf CLK_TCK)" -v w0="$w0" -v w1="$w1" -v rss="$rss" \
    -v label="$label" 'BEGIN { w = w1 - w0
      printf "%s: cpu_game_pct=%.1f cpu_audio_thread_pct=%.2f rss_mb=%.1f\n", label, 100 * a / hz / w, 100 * s / hz / w, rss / 1024 }'
}

for _ in 1 2; do
  measure_run "without sound" no-such-driver ""
  measure_run "with sound" disk /dev/null
done
