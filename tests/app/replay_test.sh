#!/usr/bin/env bash
# Recording and replaying sessions with the ironbloom executable, headless: a scripted session
# (walking, turning, firing, a pad, the pause menu and a background load) records the same file
# every time and replays to the state it ended in; the same recording on content with the player moved reports its drift; a run killed
# mid-way replays what it wrote; damaged recordings and flags that do not go with --replay are
# refused with exit 2.
set -u
exe="$1"
content="$2"
fixtures="$(cd "$(dirname "$0")" && pwd)/fixtures"
work="$(mktemp -d)"
recorder=""
trap '[ -n "$recorder" ] && kill -9 "$recorder" 2>/dev/null; rm -rf "$work"' EXIT
fail=0
check() {  # name, expected status, actual status, [file that must contain, text]
  if [ "$2" != "$3" ]; then echo "FAIL $1: exit $3, expected $2"; cat "$work/out" "$work/err"; fail=1; return; fi
  if [ $# -ge 5 ] && ! grep -qF -- "$5" "$4"; then echo "FAIL $1: $(basename "$4") lacks: $5"; cat "$4"; fail=1; return; fi
  echo "ok $1"
}
quiet() { grep -v '^\[Info' "$@"; }  # the game's own log lines, echoed by scenario runs

"$exe" --headless --scenario "$fixtures/walk_fire_menu.json" --content "$content" --seed 12345 --record "$work/walk.rec" >"$work/out" 2>"$work/err"
check "a scenario records its session" 0 $? "$work/out" 'recorded '
recorded=$(grep -o 'recorded [0-9]* frames to [^:]*: .*' "$work/out" | sed 's/^recorded \([0-9]*\) frames to [^:]*: /\1 frames, /')
[ -n "$recorded" ] || { echo "FAIL the recording does not say what it recorded"; cat "$work/out"; fail=1; }

# Headless runs are deterministic, background loads included: the same session twice is the same file.
"$exe" --headless --scenario "$fixtures/walk_fire_menu.json" --content "$content" --seed 12345 --record "$work/again.rec" >"$work/out" 2>"$work/err"
check "the session recorded again" 0 $?
cmp -s "$work/walk.rec" "$work/again.rec" && echo "ok ... is the same recording" || { echo "FAIL the same session recorded twice differs"; fail=1; }

"$exe" --headless --replay "$work/walk.rec" --content "$content" >"$work/out" 2>"$work/err"
check "the recording replays" 0 $? "$work/out" "replay matched the recording: $recorded"
if quiet "$work/err" | grep -q .; then echo "FAIL the replay complains:"; cat "$work/err"; fail=1; fi

# The same session on content whose player starts 1.5 m further along x.
cp -r "$content" "$work/moved"
perl -0pi -e 's/("template":\s*"templates\/Player\.json",\s*"position":\s*\[\s*)(-?[0-9.]+)/$1 . ($2 + 1.5)/e' "$work/moved/scenes/Level1.json"
cmp -s "$content/scenes/Level1.json" "$work/moved/scenes/Level1.json" && { echo "FAIL the fixture did not move the player"; fail=1; }
"$exe" --headless --replay "$work/walk.rec" --content "$work/moved" >"$work/out" 2>"$work/err"
check "changed content drifts" 1 $? "$work/err" 'replay drifted by frame 30: expected scene "Level1", player at ('
check "... and is told up front" 1 1 "$work/err" "warning: content changed since the recording"
check "... with both positions" 1 1 "$work/err" '; found scene "Level1", player at ('
check "... and what differs" 1 1 "$work/err" "differs: player position"

# A run killed mid-way: its file ends between two frames and replays up to there.
"$exe" --headless --scene Level1 --content "$content" --data-dir "$work/data" --record "$work/killed.rec" >"$work/out" 2>"$work/err" &
recorder=$!
for _ in $(seq 1 100); do
  [ "$(stat -c %s "$work/killed.rec" 2>/dev/null || echo 0)" -gt 2000 ] && break
  sleep 0.05
done
kill -9 "$recorder"
wait "$recorder" 2>/dev/null
recorder=""
"$exe" --headless --replay "$work/killed.rec" --content "$content" >"$work/out" 2>"$work/err"
check "a killed run's recording replays" 0 $? "$work/out" "ends without its end"

# Damaged files: exit 2 with the byte at fault, never a crash.
head -c 20 "$work/walk.rec" >"$work/cut.rec"
"$exe" --headless --replay "$work/cut.rec" --content "$content" >"$work/out" 2>"$work/err"
check "a recording cut in its header" 2 $? "$work/err" "cut.rec: byte 20: the recording ends inside its header"
size=$(stat -c %s "$work/walk.rec")
head -c $((size - 3)) "$work/walk.rec" >"$work/short.rec"
"$exe" --headless --replay "$work/short.rec" --content "$content" >"$work/out" 2>"$work/err"
check "a recording cut at its end" 2 $? "$work/err" "short.rec: byte $((size - 3)): the recording ends inside its end block"
printf 'not a recording at all\n' >"$work/text.rec"
"$exe" --headless --replay "$work/text.rec" --content "$content" >"$work/out" 2>"$work/err"
check "a file that is not a recording" 2 $? "$work/err" "text.rec: byte 0: not a session recording"
"$exe" --headless --replay "$work/none.rec" --content "$content" >"$work/out" 2>"$work/err"
check "no such recording" 2 $? "$work/err" "none.rec: no such file"
[ "$(wc -l <"$work/err")" = 1 ] && echo "ok a refused recording is one line" || { echo "FAIL a refused recording is not one line"; cat "$work/err"; fail=1; }

# A run that never starts (broken content) keeps an earlier recording of the name, or makes none.
mkdir -p "$work/broken/scenes"
printf '{"scenes": ["Broken"]}' >"$work/broken/build.json"
printf '{"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]}' >"$work/broken/scenes/Broken.json"
cp "$work/walk.rec" "$work/kept.rec"
"$exe" --headless --content "$work/broken" --data-dir "$work/data" --record "$work/kept.rec" >"$work/out" 2>"$work/err"
check "broken content while recording" 2 $? "$work/err" "scenes/Broken.json:1:"
cmp -s "$work/walk.rec" "$work/kept.rec" && echo "ok ... leaves the earlier recording as it was" || { echo "FAIL an earlier recording was lost"; fail=1; }
"$exe" --headless --content "$work/broken" --data-dir "$work/data" --record "$work/new.rec" >"$work/out" 2>"$work/err"
[ ! -e "$work/new.rec" ] && echo "ok ... and makes no empty one" || { echo "FAIL an empty recording was left"; fail=1; }

# What the recording decides cannot be changed on the command line.
for flag in "--scene Level2" "--lang Arabic" "--seed 3" "--touch" "--scenario $fixtures/walk_fire_menu.json" "--record $work/again.rec"; do
  "$exe" --headless --replay "$work/walk.rec" $flag >"$work/out" 2>"$work/err"
  check "--replay with ${flag%% *}" 2 $? "$work/err" "${flag%% *} cannot be used with --replay"
done
"$exe" --headless --seed -4 >"$work/out" 2>"$work/err"
check "a seed that is not a number" 2 $? "$work/err" '--seed needs a whole number'
"$exe" --headless --scene Level1 --frames 5 --record "$work" >"$work/out" 2>"$work/err"
check "recording onto a directory" 2 $? "$work/err" "it is a directory"

exit $fail
