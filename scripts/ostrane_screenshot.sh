#!/usr/bin/env bash
# Retakes docs/ostrane.png: Ostrane under Xvfb with a small design drawn and
# one of its waves shown.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
cmake --preset release >/dev/null
cmake --build --preset release --target ostrane_screenshot
mkdir -p docs
xvfb-run -a -s "-screen 0 1024x768x24" build/bin/ostrane_screenshot docs/ostrane.png
echo "Wrote docs/ostrane.png"
