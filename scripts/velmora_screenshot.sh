#!/usr/bin/env bash
# Retakes docs/velmora.png: Velmora under Xvfb with the example waves loaded
# and the start wave's harmonic editor open.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
cmake --preset release >/dev/null
cmake --build --preset release --target take_screenshot
mkdir -p docs
xvfb-run -a -s "-screen 0 1024x768x24" build/bin/take_screenshot docs/velmora.png examples/waves
echo "Wrote docs/velmora.png"
