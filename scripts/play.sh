#!/usr/bin/env bash
# Sets up what is missing, builds the game and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTVM_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target tovin-vs-murak
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "No display found, so the game cannot open its window."
  echo "Run it under a virtual display:  xvfb-run -s '-screen 0 1280x720x24' $0 $*"
  echo "or without a window:             build/release/app/tovin-vs-murak --headless --frames 600 --data-dir /tmp/tvm (see the README)"
  exit 1
fi
exec build/release/app/tovin-vs-murak "$@"
