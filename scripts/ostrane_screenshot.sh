#!/usr/bin/env bash
# Retakes docs/ostrane.png: Ostrane at 200 % with a small design drawn and
# one of its waves shown, offscreen on a screen with room for it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
cmake --preset release >/dev/null
cmake --build --preset release --target ostrane_screenshot
mkdir -p docs
QT_QPA_PLATFORM=offscreen:configfile=tests/support/large_screen.json \
  build/bin/ostrane_screenshot docs/ostrane.png 200
echo "Wrote docs/ostrane.png"
