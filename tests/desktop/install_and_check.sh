#!/usr/bin/env bash
# Installs a build into a fresh prefix with `cmake --install`, then checks it
# as a user would find it.
# Usage: install_and_check.sh BUILD_DIR VERSION
set -euo pipefail
here=$(dirname "$0")
prefix_root=$(mktemp -d)
trap 'rm -rf "$prefix_root"' EXIT
cmake --install "$1" --prefix "$prefix_root/usr" >/dev/null
"$here/../../packaging/check-installed-tree.sh" "$prefix_root/usr" "$2"
