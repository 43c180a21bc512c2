#!/usr/bin/env bash
# Builds the programs (release) into build/bin, then resynthesises the example
# sound into a wavetable: waves.syx at the top of the clone.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release

echo
echo "Built into build/bin: $(ls build/bin 2>/dev/null | tr "\n" " ")"
echo
# Relative paths on purpose: the generator reads options anywhere inside its
# arguments, so a folder name such as "my-app" must not reach it.
rm -f waves.syx
build/bin/tavrine examples/evolving_tone.snd
echo
echo "Wrote $(pwd)/waves.syx ($(wc -c <waves.syx) bytes): wavetable 33 naming user waves 1 to 61."
echo "Send it to the instrument with, for example:  amidi -p hw:1 -s waves.syx"
