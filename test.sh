#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the whole test suite; then the portable core build and its tests, and
# the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh test
cmake --preset test >/dev/null
cmake --build --preset test
ctest --preset test -j "$(nproc)" "$@"

# The generator and its libraries alone, as on a machine without Qt or JACK
# and without x86 vector units.
cmake --preset core-portable >/dev/null
cmake --build --preset core-portable
ctest --preset core-portable -j "$(nproc)"

# Each fuzz target for a bounded time (FUZZ_SECONDS, default 60).
scripts/run-fuzzers.sh
