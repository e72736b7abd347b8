#!/usr/bin/env bash
# Runs a window test on the display there is, or on a private Xvfb server (Mesa's software GL)
# when there is none. Listing the tests needs no display.
#
# The server picks its own free display number and tells us through -displayfd: xvfb-run -a
# guesses a number first, and two tests started at once can guess the same one, so one of them
# failed now and then although every test in it had passed.
for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then exec "$@"; fi
done
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi

dir=$(mktemp -d) || exit 2
mkfifo "$dir/display" || exit 2
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
server=$!
# The first line on the pipe is the number, written once the server accepts connections.
if ! read -r -t 20 number <"$dir/display"; then
  echo "with_display: Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  kill "$server" 2>/dev/null
  rm -rf "$dir"
  exit 2
fi
DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit $status
