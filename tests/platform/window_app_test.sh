#!/usr/bin/env bash
# The ironbloom executable with its window: a timed screenshot, the frame-time figures, and the
# exit status when there is no window to be had.
set -u
exe="$1"
content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
. "$(dirname "$0")/../support/check.sh"
export SDL_AUDIODRIVER=dummy

"$exe" --content "$content" --data-dir "$work/data" --size 320x240 --screenshot "$work/shot.png" --after 0.3 2>"$work/err"
check "timed screenshot" 0 $?
if [ "$(head -c 8 "$work/shot.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
  echo "FAIL timed screenshot: no PNG written"; fail=1
fi

"$exe" --content "$content" --data-dir "$work/data" --size 320x240 --bench-frames 5 >"$work/out" 2>"$work/err"
check "bench frames" 0 $? "99th percentile" "$work/out"
check "bench frames: the empty frame beside" 0 0 "bench: empty frame (clear and swap), 120 frames, median " "$work/out"
check "bench frames: the start scene's load" 0 0 "bench: scene Logo (direct): read " "$work/out"

DISPLAY= SDL_VIDEODRIVER=x11 "$exe" --content "$content" --data-dir "$work/data" 2>"$work/err"
check "no window" 3 $? "no window"

# No display server at all and no driver chosen: one clear line and exit 3, at once, where SDL
# would otherwise fall back to drawing off-screen and the game would seem to hang.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$exe" --content "$content" --data-dir "$work/data" 2>"$work/err"
check "no display" 3 $? "no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless"
if [ "$(wc -l <"$work/err")" != 1 ]; then echo "FAIL no display: more than one line"; cat "$work/err"; fail=1; fi

# Sound through ALSA: on a machine without a sound card only our warning shows, not ALSA's own
# lines; with one, nothing.
SDL_AUDIODRIVER=alsa "$exe" --content "$content" --data-dir "$work/data" --size 320x240 --frames 5 2>"$work/err"
check "alsa" 0 $?
if grep -q "ALSA lib" "$work/err"; then echo "FAIL alsa: ALSA's own lines reach stderr"; cat "$work/err"; fail=1; fi
if [ "$(grep -c "runs silent" "$work/err")" -gt 1 ]; then echo "FAIL alsa: the silent warning repeats"; cat "$work/err"; fail=1; fi

# A session recorded in the window replays in the window (in real time) and headless.
"$exe" --content "$content" --data-dir "$work/data" --size 320x240 --scene Level1 --frames 60 --record "$work/window.rec" >"$work/out" 2>"$work/err"
check "window recording" 0 $? "recorded 60 frames" "$work/out"
"$exe" --content "$content" --replay "$work/window.rec" >"$work/out" 2>"$work/err"
check "window replay" 0 $? "replay matched the recording: 60 frames" "$work/out"
"$exe" --headless --content "$content" --replay "$work/window.rec" >"$work/out" 2>"$work/err"
check "window recording replayed headless" 0 $? "replay matched the recording: 60 frames" "$work/out"

# A model file that is not one stops the start like any broken content, naming the file.
mkdir -p "$work/broken/scenes" "$work/broken/models"
printf '{"scenes": ["Broken"]}' >"$work/broken/build.json"
printf '{"objects": [\n  {"name": "Robot", "components": [{"type": "Model", "asset": "models/robot.glb"}]}\n]}' >"$work/broken/scenes/Broken.json"
printf 'glTF\002\000\000\000garbage that is no model' >"$work/broken/models/robot.glb"
"$exe" --content "$work/broken" --data-dir "$work/data" --size 320x240 --frames 5 2>"$work/err"
check "broken model" 2 $? "models/robot.glb: "
if ! grep -qF "scenes/Broken.json:2:" "$work/err"; then echo "FAIL broken model: the scene's line is not named"; cat "$work/err"; fail=1; fi

"$exe" --after 2 2>"$work/err"
check "--after alone" 2 $? "--screenshot"

exit $fail
