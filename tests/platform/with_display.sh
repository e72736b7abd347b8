#!/usr/bin/env bash
# Runs a window test on the display there is, or on a private Xvfb server (Mesa's software GL)
# when there is none. Listing the tests needs no display.
for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then exec "$@"; fi
done
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
