#!/usr/bin/env bash
# What the game plays, through SDL's disk audio driver, which writes the mixed
# output to a file at the pace a sound card would play it. Level 001 is opened
# through the menus and solved by its stored presses, clicked on its turn
# buttons; the bomb ignites a fixed number of ticks after the press that puts
# the beam on it (the level runner says how many). The output holds a loud
# burst within a few frames of that tick, and nothing as loud before it: the
# clicks, turns, the laser and the heating tone all stay well below it.
set -u
bin=$1
src=$2
. "$src/tests/scripts/window_lib.sh"
in_xvfb 150 1280x1024 xdotool import convert

level=$src/tools/levels/1001.txt
clicks=$(bash "$src/tools/levels/solution_clicks.sh" "$level")
[ "$(wc -l <<<"$clicks")" -eq 2 ] || fail "expected two presses in 001's solution: $clicks"
# The ticks from the last press to the ignition, as the level runner plays them.
args=()
for c in $clicks; do args+=(--click "$c"); done
sim=$("$bin/levelsim" "$src/data/level/1001.map" --ticks 400 "${args[@]}" 2>/dev/null)
last=$(sed -n 's/.*"tick":\([0-9]*\),"event":"press".*/\1/p' <<<"$sim" | tail -n 1)
ignite=$(sed -n 's/.*"tick":\([0-9]*\),"event":"ignite".*/\1/p' <<<"$sim" | head -n 1)
[ -n "$last" ] && [ -n "$ignite" ] || fail "the level runner gave no press or ignition: $sim"
delay_ticks=$((ignite - last))

audio=$tmp/audio.raw
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$audio
start_game "$bin" "$src" "$tmp"
grep -q "no sound" "$tmp/err" && fail "the game found no sound"

from_menu 512 388   # "Открыть"
click 344 256       # 001
sleep 0.5
click 462 25    # play
sleep 0.5
first=$(head -n 1 <<<"$clicks")
second=$(tail -n 1 <<<"$clicks")
x=${first%%,*}; y=${first#*,}; y=${y%@*}
click "$x" "$y"
sleep 0.4
# The second press. The disk driver keeps to real time only roughly (whole
# milliseconds of sleep between its writes, longer on a busy machine), so
# where the output stands (the kernel's offset in the game's output file) is
# noted against the clock from before the press until past the blast, both
# read by the shell itself, nothing started between them.
fd=$(ls -l "/proc/$GAME_PID/fd" 2>/dev/null | sed -n "s|.* \([0-9]*\) -> $audio\$|\1|p" | head -n 1)
[ -n "$fd" ] || fail "the game has no $audio open"
for _ in $(seq 1 250); do
  now=$EPOCHREALTIME
  read -r _ at <"/proc/$GAME_PID/fdinfo/$fd"
  echo "$now $at"
  sleep 0.01
done >"$tmp/pace" &
notes=$!
sleep 0.2
x=${second%%,*}; y=${second#*,}; y=${y%@*}
move "$x" "$y"
sleep 0.1
xdotool click 1
bytes_pressed=$(stat -c %s "$audio")
wait "$notes"
sleep 0.3
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended by itself"
stop_game

# The press is found in the output, where its turn starts after a quiet
# moment (the first turn ended half a second before), a little before the
# click returned; the ignition comes the runner's ticks of 15 ms later, and
# the output's position then is read off the clock's notes.
levels=$("$bin/audiolevels" "$audio" 5) || fail "cannot read $audio"
verdict=$(awk -v clicked="$((bytes_pressed / 8))" -v delay="$delay_ticks" '
  # pos(t) and its inverse, between the notes (wall seconds, frames written).
  function pos(t,   k) {
    for (k = 2; k < n; k++) if (wall[k] >= t) break
    return frames[k - 1] + (frames[k] - frames[k - 1]) * (t - wall[k - 1]) / (wall[k] - wall[k - 1])
  }
  function when(f,   k) {
    for (k = 2; k < n; k++) if (frames[k] >= f) break
    return wall[k - 1] + (wall[k] - wall[k - 1]) * (f - frames[k - 1]) / (frames[k] - frames[k - 1])
  }
  FNR == NR { if ($2 > frames[n]) { n++; wall[n] = $1; frames[n] = $2 / 8 }; next }
  { start[++m] = $1; peak[m] = $2; rms[m] = $3 }
  END {
    fps = (frames[n] - frames[1]) / (wall[n] - wall[1])
    for (i = 1; i <= m; i++)
      if (start[i] >= clicked - 0.35 * 44100 && peak[i] > 0.05) { press = i; break }
    if (!press || start[press] > clicked + 0.05 * 44100) { print "FAIL: no turn heard at the second press"; exit }
    if (start[press] < frames[1]) { print "FAIL: the press came before the first note"; exit }
    expected = pos(when(start[press]) + delay * 0.015)
    loud = 0.42      # the blast peaks near -6 dB; the rest stay below -10 dB
    burst = 0.115    # RMS over 50 ms
    for (i = 1; i <= m; i++) if (peak[i] >= loud) { onset = i; break }
    if (!onset) { print "FAIL: no loud burst at all"; exit }
    sum = 0; for (i = onset; i < onset + 10 && i <= m; i++) sum += rms[i] * rms[i]
    after = sqrt(sum / 10)
    before = 0
    for (i = 10; i < onset; i++) {
      sum = 0; for (j = i - 9; j <= i; j++) sum += rms[j] * rms[j]
      if (sqrt(sum / 10) > before) before = sqrt(sum / 10)
    }
    off = (start[onset] - expected) / fps / 0.015
    printf "burst %.1f ticks from the ignition tick (the output ran at %d frames a second); 50 ms RMS %.3f there, at most %.3f before\n", \
      off, fps, after, before
    if (off < -5 || off > 5) print "FAIL: the burst is not within a few frames of the ignition"
    if (after < burst) print "FAIL: no loud burst at the ignition"
    if (before >= burst) print "FAIL: something as loud before the blast"
  }' "$tmp/pace" - <<<"$levels")
echo "$verdict"
grep -q "FAIL" <<<"$verdict" && fail "the blast is not heard as it should be"
echo ok
