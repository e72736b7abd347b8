#!/usr/bin/env bash
# The game starts without FFmpeg's libraries: loading them before main cost every start tens of
# milliseconds, menus and headless runs included. They are opened when a video plays.
set -u
exe="$1"
loaded="$(ldd "$exe" 2>&1)" || { echo "FAIL ldd $exe: $loaded"; exit 1; }
video="$(printf '%s\n' "$loaded" | grep -E 'lib(avformat|avcodec|avutil|swscale|swresample)\.so' || true)"
if [ -n "$video" ]; then
    echo "FAIL $exe loads video libraries at start:"
    printf '%s\n' "$video"
    exit 1
fi
echo "ok $exe starts without the video libraries"
