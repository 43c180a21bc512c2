#!/usr/bin/env bash
# Retakes docs/velmora.png: Velmora at 200 % with the example waves loaded
# and the start wave's harmonic editor open, offscreen on a screen with room
# for it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
cmake --preset release >/dev/null
cmake --build --preset release --target take_screenshot
mkdir -p docs
QT_QPA_PLATFORM=offscreen:configfile=tests/support/large_screen.json \
  build/bin/take_screenshot docs/velmora.png examples/waves 200
echo "Wrote docs/velmora.png"
