#!/usr/bin/env bash
# Builds the programs (release) into build/bin.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release

echo
echo "Built into build/bin: $(ls build/bin 2>/dev/null | tr "\n" " ")"
echo "The command-line generator is not built yet, so there is nothing to run."
