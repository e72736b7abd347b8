#!/usr/bin/env bash
# The ironbloom executable from the outside: a normal headless run, broken content of every
# kind, a damaged preference file, the command line's errors and malformed scenarios.
set -u
exe="$1"
content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
. "$(dirname "$0")/../support/check.sh"

"$exe" --headless --content "$content" --data-dir "$work/data" --scene Sample --frames 120 2>"$work/err"
check "sample scene runs 120 frames" 0 $?

mkdir -p "$work/broken/scenes"
printf '{"scenes": ["Broken"]}' >"$work/broken/build.json"
printf '{"objects": [\n  {"name": "A", "components": [{"type": "NoSuchThing"}]}\n]}' >"$work/broken/scenes/Broken.json"
"$exe" --headless --content "$work/broken" --data-dir "$work/data" --frames 10 2>"$work/err"
check "broken content stops the start" 2 $? "scenes/Broken.json:2:"

mkdir -p "$work/damaged"
printf '\x00\x01garbage\nnot a preference file\n' >"$work/damaged/prefs.txt"
"$exe" --headless --content "$content" --data-dir "$work/damaged" --frames 10 2>"$work/err"
check "damaged preferences: the game goes on" 0 $?
lines=$(grep -c "prefs.txt" "$work/err")
if [ "$lines" != "1" ]; then echo "FAIL damaged preferences: $lines log lines, expected 1"; cat "$work/err"; fail=1; else echo "ok damaged preferences reported once"; fi
ls "$work/damaged" | grep -q "prefs.txt.damaged" || { echo "FAIL damaged file not kept aside"; fail=1; }

"$exe" --headless --bogus 2>"$work/err"
check "unknown flag" 2 $? 'unknown option "--bogus"'
"$exe" --headless --frames -3 2>"$work/err"
check "bad frame count" 2 $? "--frames"
"$exe" --headless --scene 2>"$work/err"
check "flag without its value" 2 $? "--scene needs a value"
[ "$(wc -l <"$work/err")" = 1 ] && echo "ok a bad command line is one line" || { echo "FAIL a bad command line is not one line"; cat "$work/err"; fail=1; }
# The bot plays the whole game its own way: flags that would change where it starts or how long
# it runs are refused, and so is a second device.
while IFS='|' read -r flags text; do
  # shellcheck disable=SC2086
  "$exe" --headless $flags 2>"$work/err"
  check "autoplay: $flags" 2 $? "$text"
done <<'EOF'
--pad XboxOne|--pad goes with --autoplay
--autoplay --pad Joystick9|--pad takes XboxOne
--autoplay --pad XboxOne --touch|--pad and --touch are two ways to play
--autoplay --scene HUB|--scene cannot be used with --autoplay
--autoplay --frames 10|--frames cannot be used with --autoplay
--autoplay --replay x.rec|--autoplay cannot be used with --replay
EOF
"$exe" --help >"$work/err" 2>&1
check "help lists the flags" 0 $? "--data-dir"

# Bad input at the front door: one clear line and exit 2, never a crash.
"$exe" --headless --content "$work/no-such-folder" --frames 1 2>"$work/err"
check "missing content folder" 2 $? 'content directory'
printf '{"objects": [\n  {"name": "A", "compo' >"$work/broken/scenes/Broken.json"
"$exe" --headless --content "$work/broken" --data-dir "$work/data" --frames 1 2>"$work/err"
check "truncated scene" 2 $? "scenes/Broken.json:2:"
printf '{"objects": [{"template": "../../outside.json"}]}' >"$work/broken/scenes/Broken.json"
"$exe" --headless --content "$work/broken" --data-dir "$work/data" --frames 1 2>"$work/err"
check "a path that leaves content/" 2 $? 'scenes/Broken.json:1:27: content path "../../outside.json" leaves content/'
printf 'not a scenario\n' >"$work/notjson.json"
"$exe" --headless --scenario "$work/notjson.json" --content "$content" 2>"$work/err"
check "scenario that is not JSON" 2 $? "notjson.json:1:1:"
printf '{"start": {"touch": "yes"}, "steps": []}' >"$work/badstart.json"
"$exe" --headless --scenario "$work/badstart.json" --content "$content" 2>"$work/err"
check "scenario start key of the wrong kind" 2 $? "badstart.json:1:21: start.touch"
printf '{"start": {"language": "French"}, "steps": []}' >"$work/badlang.json"
"$exe" --headless --scenario "$work/badlang.json" --content "$content" 2>"$work/err"
check "scenario start language" 2 $? 'language must be "English" or "Arabic"'

# Files code reads by a path of its own are checked at start-up like the scenes.
broken_copy() {  # file to break (content path), text to put in it
  rm -rf "$work/copy"; cp -r "$content" "$work/copy"; printf '%b' "$2" >"$work/copy/$1"
}
broken_copy input.json '{"maps": [\n  {"player": "Player0",}]}'
"$exe" --headless --content "$work/copy" --data-dir "$work/data" --frames 1 2>"$work/err"
check "broken input maps" 2 $? "input.json:2:24: trailing comma"
broken_copy input.json '{"maps": [{"player": "Player0", "controller": "Mouse", "bindings": [\n  {"action": "Mouse_X", "axis": "X", "scale": 1e39}]}]}'
"$exe" --headless --content "$work/copy" --data-dir "$work/data" --frames 1 2>"$work/err"
check "input map scale beyond the limit" 2 $? 'input.json:2:47: maps[0] (Mouse).bindings[0] (Mouse_X): "scale" must be'
broken_copy audio/Main.mixer.json '{"groups": [\n  // the bus\n  {"name": "Master", "volume": "loud"}]}'
"$exe" --headless --content "$work/copy" --data-dir "$work/data" --frames 1 2>"$work/err"
check "broken mixer" 2 $? 'audio/Main.mixer.json:3:32: group 0 ('"'"'Master'"'"'): "volume" must be a number'
broken_copy localization/terms.csv 'Key,English,Arabic\nTapToStart,Tap to start\n'
"$exe" --headless --content "$work/copy" --data-dir "$work/data" --frames 1 2>"$work/err"
check "a missing cell in the term table" 2 $? "localization/terms.csv:2:24: row has 2 columns, the header has 3"
rm "$work/copy/localization/terms.csv"
"$exe" --headless --content "$work/copy" --data-dir "$work/data" --frames 1 2>"$work/err"
check "no term table" 2 $? "localization/terms.csv: not found"

exit $fail
