#!/usr/bin/env bash
# Builds the Debian package build/package/microwave-tools_<version>_<arch>.deb:
# a release build of the programs only, with Debian's hardening flags.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh package
# Debian's flags, without -g: CPack strips the programs anyway.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g \
        dpkg-buildflags --export=sh)"
# CMake reads no CPPFLAGS of its own.
export CXXFLAGS="$CPPFLAGS $CXXFLAGS" LDFLAGS
# --fresh: the flags are read only when the cache is made.
cmake --preset package --fresh >/dev/null
cmake --build --preset package
rm -f build/package/*.deb  # one package, for the checks that follow
cpack --preset package >/dev/null
ls build/package/*.deb
