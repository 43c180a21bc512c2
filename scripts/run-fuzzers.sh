#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz, clang) and runs each one for a
# bounded time from its committed seed corpus. New inputs go to a scratch
# folder, so the committed corpus stays as it is. A crash, leak or sanitizer
# report fails the script and leaves the input in build/fuzz/artifacts.
#   FUZZ_SECONDS  time per target (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
targets=(snd_fuzz sysex_fuzz)
corpora=(fuzz/corpus/snd fuzz/corpus/sysex)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"

artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
for i in "${!targets[@]}"; do
  scratch=$(mktemp -d)
  echo "fuzzing ${targets[$i]} for ${seconds} s"
  # -close_fd_mask=3 silences the programs' own output; reports still show.
  if ! "build/fuzz/bin/${targets[$i]}" -max_total_time="$seconds" -max_len=16384 \
      -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$artifacts/" \
      "$scratch" "${corpora[$i]}"; then
    rm -rf "$scratch"
    echo "error: ${targets[$i]} found a fault; the input is in $artifacts" >&2
    exit 1
  fi
  rm -rf "$scratch"
done
