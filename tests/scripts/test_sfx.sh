#!/usr/bin/env bash
# sfx: the committed sounds in data/sound are exactly what the tool renders
# from tools/sfx/sounds.txt, every time; tones come out at the pitch and peak
# asked for; a bad parameter file is named with its line, exits 2 and writes
# nothing.
set -euo pipefail
bin="$1"; src="$2"
sfx="$bin/sfx"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# --- the committed files match their parameters, and renders repeat exactly ---
mkdir "$work/a" "$work/b" "$work/one"
"$sfx" "$src/tools/sfx/sounds.txt" "$work/a"
"$sfx" "$src/tools/sfx/sounds.txt" "$work/b"
[ "$(cd "$work/a" && ls)" = "$(cd "$src/data/sound" && ls)" ] ||
  fail "data/sound holds $(cd "$src/data/sound" && ls | tr '\n' ' ')but sounds.txt renders $(cd "$work/a" && ls | tr '\n' ' ')"
for f in "$work"/a/*.wav; do
  name="$(basename "$f")"
  cmp -s "$f" "$work/b/$name" || fail "two renders of $name differ"
  cmp -s "$f" "$src/data/sound/$name" || fail "data/sound/$name is not what sounds.txt renders: run tools/sfx/render.sh"
done
# One sound asked for by name is the same as in the full render, alone.
"$sfx" "$src/tools/sfx/sounds.txt" "$work/one" click
[ "$(ls "$work/one")" = "click.wav" ] || fail "rendering click alone wrote: $(ls "$work/one")"
cmp -s "$work/one/click.wav" "$work/a/click.wav" || fail "click rendered alone differs"

# --- pitch, sweeps and peak: one second of each tone ---
cat > "$work/tones.txt" <<'EOF'
sound a4
  peak -12
voice sine A4
  length 1
  attack 0.01
  hold 0.98
sound csharp5
  peak -12
voice triangle C#5 # a comment right after a note name
  length 1
  attack 0.01
  hold 0.98
sound bflat3
  peak -12
voice sine Bb3
  length 1
  attack 0.01
  hold 0.98
sound hz1000
  peak -12
voice sine 1000
  length 1
  attack 0.01
  hold 0.98
sound octave
  peak -12
voice sine 440..880
  length 1
  attack 0.01
  hold 0.98
EOF
mkdir "$work/tones"
"$sfx" "$work/tones.txt" "$work/tones"
# Prints the sign changes and the largest magnitude of a WAV's samples.
measure() {
  od -An -v -t d2 -j 44 "$1" | awk '{ for (i = 1; i <= NF; i++) { s = $i; neg = s < 0;
    if (n++ && neg != last) c++; last = neg; if (s < 0) s = -s; if (s > peak) peak = s } }
    END { print c + 0, peak + 0 }'
}
peak_wanted=$(awk 'BEGIN { printf "%d", 32767 * 10 ^ (-12 / 20) + 0.5 }')
# name, sign changes a second (twice the pitch; the sweep's is 2 * 440 / ln 2,
# evenly through the octave)
while read -r name crossings; do
  read -r got peak < <(measure "$work/tones/$name.wav")
  awk -v g="$got" -v w="$crossings" 'BEGIN { exit !(g >= w - 4 && g <= w + 4) }' ||
    fail "$name: $got sign changes, wanted about $crossings"
  [ "$peak" -eq "$peak_wanted" ] || fail "$name: peak $peak, wanted $peak_wanted (-12 dBFS)"
done <<'EOF'
a4 880
csharp5 1108.7
bflat3 466.2
hz1000 2000
octave 1269.6
EOF

# --- bad parameter files: the file and line, a reason, exit 2, nothing written ---
good=$'sound fine\n  peak -6\nvoice noise\n  length 0.1\n'
# name | parameter text | what the message must say
while IFS='|' read -r name text want; do
  printf '%b' "$text" > "$work/$name.txt"
  rm -rf "$work/out"; mkdir "$work/out"
  rc=0; "$sfx" "$work/$name.txt" "$work/out" 2> "$work/err" || rc=$?
  [ "$rc" -eq 2 ] || fail "$name: exit $rc, wanted 2"
  grep -qF -- "$want" "$work/err" || fail "$name: message '$(cat "$work/err")' does not say '$want'"
  [ -z "$(ls "$work/out")" ] || fail "$name: wrote $(ls "$work/out") from a bad file"
done <<EOF
empty|# nothing here\n|empty.txt:1: no sound defined
before_sound|peak -6\n|before_sound.txt:1: 'peak' before the first 'sound'
typo|sound a\n  peak -6\nvoice sine 440\n  length 1\n  lowpas 300\n|typo.txt:5: unknown voice key 'lowpas'
not_number|sound a\n  peak -6\nvoice noise\n  length 1s\n|not_number.txt:4: '1s' is not a number
twice|sound a\n  peak -6\nvoice noise\n  length 1\n  length 2\n|twice.txt:5: 'length' given twice
no_length|${good}sound a\n  peak -6\nvoice noise\n  gain -3\n|no_length.txt:7: voice needs a 'length'
no_peak|sound a\nvoice noise\n  length 1\n|no_peak.txt:2: sound 'a' needs a 'peak' before its first voice
no_voice|sound a\n  peak -6\n|no_voice.txt:1: sound 'a' has no voice
peak_too_high|sound a\n  peak 3\nvoice noise\n  length 1\n|peak_too_high.txt:2: peak must be between -60 and 0 dB
sound_key_late|sound a\n  peak -6\nvoice noise\n  length 1\n  seed 4\n|sound_key_late.txt:5: 'seed' belongs before the sound's first voice
nyquist|sound a\n  peak -6\nvoice sine 30000\n  length 1\n|nyquist.txt:3: rate out of range
bad_note|sound a\n  peak -6\nvoice sine H4\n  length 1\n|bad_note.txt:3: 'H4' is neither a frequency nor a note name
no_rate|sound a\n  peak -6\nvoice saw\n  length 1\n|no_rate.txt:3: 'voice saw' needs one rate
kind|sound a\n  peak -6\nvoice flute 440\n|kind.txt:3: unknown voice kind 'flute'
envelope|sound a\n  peak -6\nvoice noise\n  length 0.1\n  attack 0.08\n  hold 0.05\n|envelope.txt:3: attack and hold are longer than the voice
filter|sound a\n  peak -6\nvoice noise\n  length 1\n  lowpass 100..25000\n|filter.txt:5: cutoff out of range
noise_partial|sound a\n  peak -6\nvoice noise\n  length 1\n  partial 2 -6\n|noise_partial.txt:5: 'partial' needs a tonal voice
same_name|${good}sound fine\n|same_name.txt:5: sound 'fine' defined twice (first on line 1)
silent|${good}sound a\n  peak -6\nvoice crackle 0.001\n  length 0.01\n|silent.txt:5: sound 'a' renders silent
EOF

# --- arguments and files ---
rc=0; "$sfx" 2> "$work/err" || rc=$?
[ "$rc" -eq 2 ] && grep -q usage "$work/err" || fail "no arguments: exit $rc, wanted 2 and the usage"
rc=0; "$sfx" "$work/missing.txt" "$work/out" 2> "$work/err" || rc=$?
[ "$rc" -eq 2 ] && grep -q "missing.txt: cannot be read" "$work/err" || fail "a missing file: exit $rc, $(cat "$work/err")"
rc=0; "$sfx" "$src/tools/sfx/sounds.txt" "$work/out" nosuch 2> "$work/err" || rc=$?
[ "$rc" -eq 2 ] && grep -q "no sound named 'nosuch'" "$work/err" || fail "an unknown name: exit $rc, $(cat "$work/err")"
rc=0; "$sfx" "$src/tools/sfx/sounds.txt" "$work/no/such/dir" 2> "$work/err" || rc=$?
[ "$rc" -eq 1 ] && grep -q "cannot write" "$work/err" || fail "an unwritable folder: exit $rc, $(cat "$work/err")"
echo ok
