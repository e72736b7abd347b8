#!/usr/bin/env bash
# scripts/check-layers on a small tree: what it lets through, and that it stops each kind of
# include that breaks the layering, naming the file and line.
set -u
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
base="$work/base"
put() { mkdir -p "$(dirname "$1")"; printf '%b' "$2" >"$1"; }

put "$base/engine/core/Log.h" '#pragma once\n#include <string>\n#include "engine/math/Vector.h"\n'
put "$base/engine/math/Vector.h" '#pragma once\n'
put "$base/packages/inputmap/Map.h" '#include "engine/core/Log.h"\n'
put "$base/game/Game.cpp" '#include "packages/inputmap/Map.h"\n#include "engine/core/Log.h"\n'
put "$base/platform/sdl/Window.cpp" '#include <SDL.h>\n#include <GLES3/gl3.h>\n#include "game/Game.h"\n'
put "$base/app/main.cpp" '#include "platform/sdl/Window.h"\n#include "game/Game.h"\n#include "app/autoplay/Bot.h"\n'
put "$base/app/autoplay/Bot.cpp" '#include "app/autoplay/Bot.h"\n#include "game/Game.h"\n#include "engine/core/Log.h"\n'
"$check" "$base" >"$work/out" 2>&1
if [ $? -ne 0 ]; then echo "FAIL a tree that keeps the layering is refused"; cat "$work/out"; fail=1; else echo "ok a tree that keeps the layering passes"; fi

expect() {  # name, file to add, its text, what the report must say
  rm -rf "$work/case"
  cp -r "$base" "$work/case"
  put "$work/case/$2" "$3"
  "$check" "$work/case" >"$work/out" 2>&1
  local status=$?
  if [ $status -ne 1 ] || ! grep -qF -- "$4" "$work/out"; then
    echo "FAIL $1: exit $status"; cat "$work/out"; fail=1
  else
    echo "ok $1"
  fi
}
expect "engine includes packages" engine/core/Bad.cpp '// note\n#include "packages/inputmap/Map.h"\n' \
  'engine/core/Bad.cpp:2: engine/ may not include packages/inputmap/Map.h'
expect "engine includes game" engine/Bad.h '#include "game/Game.h"\n' 'engine/Bad.h:1: engine/ may not include game/Game.h'
expect "packages include platform" packages/x/Bad.cpp '#include "platform/sdl/Window.h"\n' 'packages/x/Bad.cpp:1: packages/ may not include platform/sdl/Window.h'
expect "game includes app" game/Bad.cpp '  #  include "app/CommandLine.h"\n' 'game/Bad.cpp:1: game/ may not include app/CommandLine.h'
expect "the bot includes the window" app/autoplay/Bad.cpp '#include "platform/sdl/Window.h"\n' \
  'app/autoplay/Bad.cpp:1: app/autoplay/ may not include platform/sdl/Window.h'
expect "the bot includes the app" app/autoplay/Bad.h '#include "app/CommandLine.h"\n' 'app/autoplay/Bad.h:1: app/autoplay/ may not include app/CommandLine.h'
expect "the game includes the bot" game/Bad.cpp '#include "app/autoplay/Bot.h"\n' 'game/Bad.cpp:1: game/ may not include app/autoplay/Bot.h'
expect "SDL in the bot" app/autoplay/Bad.cpp '#include <SDL.h>\n' 'app/autoplay/Bad.cpp:1: app/autoplay/ may not include the device header <SDL.h>'
expect "a climb out of the layer" engine/core/Bad.cpp '#include "../../game/Game.h"\n' 'engine/core/Bad.cpp:1: engine/ may not include game/Game.h'
expect "SDL outside platform" game/Bad.cpp '#include <SDL2/SDL.h>\n' 'game/Bad.cpp:1: game/ may not include the device header <SDL2/SDL.h>'
expect "GL outside platform" engine/render/Bad.cpp '#include <GLES3/gl3.h>\n' 'engine/render/Bad.cpp:1: engine/ may not include the device header <GLES3/gl3.h>'

exit $fail
