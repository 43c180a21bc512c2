#!/usr/bin/env bash
# Checks the Debian package: lintian, then an install with dpkg into a fresh,
# empty root, the checks of check-installed-tree.sh on what landed there, and
# a removal that must leave none of the package's files behind.
# Usage: packaging/check-deb.sh [package.deb]  (default: the one in build/package)
#
# The fresh root starts without a single file, but dpkg keeps its package
# database in a copy of this machine's: the package's dependencies are checked
# against what is really installed here, and the installed programs run on
# those libraries, as they would after an install into /.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# > 0)); then
  deb=$1
else
  debs=(build/package/*.deb)
  if ((${#debs[@]} != 1)) || [[ ! -f "${debs[0]}" ]]; then
    echo "error: expected one package in build/package, found: ${debs[*]}" >&2
    echo "Build it with scripts/build-deb.sh." >&2
    exit 1
  fi
  deb=${debs[0]}
fi
deb=$(realpath "$deb")
version=$(dpkg-deb --field "$deb" Version)
package=$(dpkg-deb --field "$deb" Package)

echo "== lintian $deb"
# Errors fail; warnings and notes are shown for the record.
lintian --fail-on error --display-level '>=info' "$deb" 2>&1 | { grep -v '^running with root privileges' || true; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
admin="$root/var/lib/dpkg"
mkdir -p "$admin"
cp -a /var/lib/dpkg/. "$admin/"
rm -f "$admin/lock" "$admin/lock-frontend" "$admin/triggers/Lock"

dpkg_root=(dpkg --instdir="$root" --admindir="$admin" --log="$root/dpkg.log"
  # The host's triggers (icon, menu and MIME caches) would run in the empty root.
  --no-triggers
  # Container images often leave manual pages and documents out of installs.
  --path-include='/*')
if [[ $(id -u) -ne 0 ]]; then
  dpkg_root=(fakeroot "${dpkg_root[@]}")
fi

echo "== dpkg --install into $root"
"${dpkg_root[@]}" --install "$deb"
status=$(dpkg-query --admindir="$admin" -W -f='${Status}' "$package")
[[ "$status" == "install ok installed" ]] || {
  echo "FAIL: $package is '$status' after the install" >&2
  exit 1
}

echo "== checks on the installed files"
packaging/check-installed-tree.sh "$root" "$version" "$package"

echo "== dpkg --purge"
"${dpkg_root[@]}" --purge "$package"
left=$(find "$root" -path "$admin" -prune -o -type f ! -name dpkg.log -print)
if [[ -n "$left" ]]; then
  echo "FAIL: files left behind after the purge:" >&2
  echo "$left" >&2
  exit 1
fi
echo "The package $deb installs, works and purges cleanly."
