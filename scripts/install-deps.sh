#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those
# that are missing. apt-get update runs once, and only when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format
  qt6-base-dev
  librtmidi-dev libjack-jackd2-dev jackd2
  libgtest-dev libgmock-dev libbenchmark-dev
  libfftw3-dev time
  libsndfile1-dev libsamplerate0-dev libcli11-dev       # audio files, resampling, mwsyx
  clang libclang-rt-14-dev
  xvfb xauth
  scdoc librsvg2-bin                                   # manual pages, icons
  desktop-file-utils appstream shared-mime-info man-db # their validators
  dpkg-dev file lintian                                # the Debian package
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "error: packages are missing (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
