#!/usr/bin/env bash
# Installs a build into a fresh prefix with `cmake --install`, then checks it
# as a user would find it.
# Usage: install_and_check.sh BUILD_DIR VERSION PACKAGE
set -euo pipefail
here=$(dirname "$0")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$1" --prefix "$root/usr" >/dev/null
"$here/../../packaging/check-installed-tree.sh" "$root" "$2" "$3"
