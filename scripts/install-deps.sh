#!/usr/bin/env bash
# Installs the Debian packages a job needs, and only those that are missing.
# apt-get update runs once, and only when something is missing.
#   scripts/install-deps.sh           the programs (./run.sh)
#   scripts/install-deps.sh test      and the test suite, the portable build
#                                     and the fuzz targets (./test.sh)
#   scripts/install-deps.sh package   and the Debian package and its checks
#   scripts/install-deps.sh bench     and the benchmarks (FFTW, Google Benchmark)
# Several may be named at once.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev
  librtmidi-dev librtaudio-dev libjack-jackd2-dev libasound2-dev
  libsndfile1-dev libsamplerate0-dev libcli11-dev       # audio files, resampling, mwsyx
  scdoc librsvg2-bin                                   # manual pages, icons
)
validators=(desktop-file-utils appstream shared-mime-info man-db file)
for job in "$@"; do
  case "$job" in
    test) packages+=(libgtest-dev libgmock-dev jackd2 xvfb xauth clang-format ccache
                     clang libclang-rt-14-dev "${validators[@]}") ;;
    package) packages+=(dpkg-dev lintian "${validators[@]}") ;;
    bench) packages+=(libbenchmark-dev libfftw3-dev time) ;;
    *) echo "usage: $0 [test] [package] [bench]" >&2; exit 2 ;;
  esac
done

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
