#!/usr/bin/env bash
# The ironbloom executable from the outside: a normal headless run, broken content, a damaged
# preference file, and the command line's errors.
set -u
exe="$1"
content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # name, expected status, actual status, [text that stderr must contain]
  if [ "$2" != "$3" ]; then echo "FAIL $1: exit $3, expected $2"; cat "$work/err"; fail=1; return; fi
  if [ $# -ge 4 ] && ! grep -qF -- "$4" "$work/err"; then echo "FAIL $1: stderr lacks: $4"; cat "$work/err"; fail=1; return; fi
  echo "ok $1"
}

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
"$exe" --help >"$work/err" 2>&1
check "help lists the flags" 0 $? "--data-dir"

exit $fail
