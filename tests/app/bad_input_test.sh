#!/usr/bin/env bash
# Bad input at the front door, beyond the everyday cases of app_test.sh: hostile content (huge,
# deeply nested, pointing outside content/), data folders the game cannot use and damaged
# preference files. The game never crashes or hangs on them: broken content stops the start with
# exit 2 and file:line:column, everything else plays on and says what happened once. (ctest's
# timeout catches a hang.)
set -u
exe="$1"
content="$2"
work="$(mktemp -d)"
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail=0
run() {  # the game, headless, a few frames; extra arguments after the defaults
  timeout 120 "$exe" --headless --content "$work/content" --data-dir "$work/data" --frames 10 "$@" 2>"$work/err" >/dev/null
}
check() {  # name, expected status, actual status, [text stderr must contain, [times]]
  if [ "$2" != "$3" ]; then echo "FAIL $1: exit $3, expected $2"; head -c 2000 "$work/err"; fail=1; return; fi
  if [ $# -ge 4 ]; then
    local n
    n=$(grep -cF -- "$4" "$work/err")
    if [ "$n" = 0 ] || { [ $# -ge 5 ] && [ "$n" != "$5" ]; }; then
      echo "FAIL $1: stderr has \"$4\" $n times"; head -c 2000 "$work/err"; fail=1; return
    fi
  fi
  echo "ok $1"
}
fresh() {  # a clean copy of the content and an empty data folder
  rm -rf "$work/content" "$work/data"
  cp -r "$content" "$work/content"
}

fresh
{ printf '{"objects": []}'; head -c 50000000 /dev/zero | tr '\0' ' '; } >"$work/content/scenes/HUB.json"
run; check "50 MB scene" 2 $? "scenes/HUB.json: file is larger than 16 MB"

fresh
python3 -c 'print("{\"objects\": [" + "[" * 100000 + "]" * 100000 + "]}")' >"$work/content/scenes/HUB.json"
run; check "100,000 levels of nesting" 2 $? "scenes/HUB.json:1:524: nesting deeper than 512 levels"

fresh
sed -i 's#templates/Bootstrap.json#templates/NoSuchTemplate.json#' "$work/content/scenes/HUB.json"
run; check "missing template" 2 $? "templates/NoSuchTemplate.json: cannot open file"

for path in /etc/passwd templates/../../outside.json; do
  fresh
  sed -i "s#templates/Bootstrap.json#$path#" "$work/content/scenes/HUB.json"
  run; check "path that leaves content/: $path" 2 $? "content/"
done

# A data folder the game cannot write: it plays, and says so once.
fresh
printf 'not a folder' >"$work/file"
run --data-dir "$work/file/data"; check "data folder under a file" 0 $? "Progress and settings cannot be saved" 1
if [ "$(id -u)" != 0 ]; then  # permission bits do not hold back root
  fresh
  mkdir -p "$work/data"
  chmod 555 "$work/data"
  run; check "read-only data folder" 0 $? "Progress and settings cannot be saved" 1
  chmod 755 "$work/data"
  printf 'ironbloom-prefs 1\nend\n' >"$work/data/prefs.txt"
  chmod 000 "$work/data"
  run; check "unreadable data folder" 0 $? "Progress and settings cannot be saved" 1
  chmod 755 "$work/data"
  chmod 000 "$work/data/prefs.txt"
  run; check "unreadable preference file" 0 $? "Could not read preferences file" 1
  chmod 644 "$work/data/prefs.txt"
fi

fresh
mkdir -p "$work/data"
: >"$work/data/prefs.txt"
run; check "empty preference file" 0 $? "prefs.txt is damaged at line 1: file is empty" 1

fresh
mkdir -p "$work/data"
{ printf 'ironbloom-prefs 1\ns Long '; head -c 10000000 /dev/zero | tr '\0' 'x'; printf '\nend\n'; } >"$work/data/prefs.txt"
run; check "a 10 MB preference line that is whole" 0 $?
if [ -s "$work/err" ]; then echo "FAIL the whole 10 MB line was complained about"; head -c 500 "$work/err"; fail=1; fi
{ printf 'ironbloom-prefs 1\ns Long '; head -c 10000000 /dev/zero | tr '\0' 'x'; } >"$work/data/prefs.txt"
run; check "a 10 MB preference line cut short" 0 $? "line cut off" 1
if [ "$(wc -c <"$work/err")" -gt 1000 ]; then echo "FAIL the message quotes the whole line"; fail=1; fi

"$exe" --headless --content "$content" --data-dir "$work/data" --scenario "$work/none.json" 2>"$work/err" >/dev/null
check "scenario that is not there" 2 $? "none.json: cannot open file"
"$exe" --headless --lang Klingon 2>"$work/err" >/dev/null
check "a language the game does not have" 2 $? "ironbloom:"

exit $fail
