#!/usr/bin/env bash
# The ironbloom executable with its window: a timed screenshot, the frame-time figures, and the
# exit status when there is no window to be had.
set -u
exe="$1"
content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # name, expected status, actual status, [file whose text must contain]
  if [ "$2" != "$3" ]; then echo "FAIL $1: exit $3, expected $2"; cat "$work/err"; fail=1; return; fi
  if [ $# -ge 5 ] && ! grep -qF -- "$5" "$4"; then echo "FAIL $1: output lacks: $5"; cat "$4"; fail=1; return; fi
  echo "ok $1"
}
export SDL_AUDIODRIVER=dummy

"$exe" --content "$content" --data-dir "$work/data" --size 320x240 --screenshot "$work/shot.png" --after 0.3 2>"$work/err"
check "timed screenshot" 0 $?
if [ "$(head -c 8 "$work/shot.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
  echo "FAIL timed screenshot: no PNG written"; fail=1
fi

"$exe" --content "$content" --data-dir "$work/data" --size 320x240 --bench-frames 5 >"$work/out" 2>"$work/err"
check "bench frames" 0 $? "$work/out" "99th percentile"

DISPLAY= SDL_VIDEODRIVER=x11 "$exe" --content "$content" --data-dir "$work/data" 2>"$work/err"
check "no window" 3 $? "$work/err" "no window"

"$exe" --after 2 2>"$work/err"
check "--after alone" 2 $? "$work/err" "--screenshot"

exit $fail
