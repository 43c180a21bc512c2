#!/usr/bin/env bash
# Checks what an installation gives a user, from the installed paths only:
# the programs answer and run, the menu entries, icons, AppStream metadata,
# design-file type and manual pages are there and pass their validators.
# Usage: check-installed-tree.sh ROOT VERSION PACKAGE
#   ROOT     the folder installed into as if it were /, holding usr/
#   VERSION  the version every part must report
#   PACKAGE  the package's name, which names its documents folder
set -euo pipefail

root=${1%/}
version=$2
package=$3
prefix="$root/usr"
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs a validator; any message at all counts as a failure.
quiet_or_fail() {
  local what=$1
  shift
  local out
  if ! out=$("$@" 2>&1) || [[ -n "$out" ]]; then
    fail "$what:"$'\n'"$out"
  fi
}

# The window programs answer without a display: no window system is reachable.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

for program in tavrine velmora ostrane mwsyx; do
  [[ -x "$prefix/bin/$program" ]] || fail "$prefix/bin/$program is not installed"
done

for program in velmora ostrane; do
  out=$("${no_display[@]}" "$prefix/bin/$program" --version 2>&1) ||
    fail "$program --version failed: $out"
  [[ "$out" == "$program $version" ]] || fail "$program --version said '$out', not '$program $version'"
  out=$("${no_display[@]}" "$prefix/bin/$program" --help 2>&1) || fail "$program --help failed: $out"
  [[ "$out" == "Usage: $program "* ]] || fail "$program --help said: $out"
done

# The generator reads option letters anywhere in its arguments: the example
# is passed as its manual page shows it, by its path in the package, which
# must hold none (from the root, so that the temporary folder's name does not
# count).
examples="$prefix/share/doc/$package/examples"
if [[ -f "$examples/evolving_tone.snd" ]]; then
  example="${prefix#"$root"/}/share/doc/$package/examples/evolving_tone.snd"
  if (cd "$root" && "$prefix/bin/tavrine" "$example" >"$scratch/out.txt" 2>&1); then
    mv "$root/waves.syx" "$scratch/"
    size=$(stat -c %s "$scratch/waves.syx")
    [[ "$size" == 9160 ]] || fail "tavrine wrote $size bytes from the example, not 9160"
    messages=$(od -An -v -tx1 "$scratch/waves.syx" | tr -s ' ' '\n' | grep -c '^f0$' || true)
    [[ "$messages" == 65 ]] || fail "tavrine wrote $messages SysEx messages, not 65"
    out=$("$prefix/bin/mwsyx" check "$scratch/waves.syx" 2>&1) || fail "mwsyx check on tavrine's stream: $out"
    out=$("${no_display[@]}" "$prefix/bin/mwsyx" plot "$scratch/waves.syx" -o "$scratch/table.png" 2>&1) ||
      fail "mwsyx plot failed: $out"
    [[ "$(file -b --mime-type "$scratch/table.png" 2>/dev/null)" == image/png ]] ||
      fail "mwsyx plot wrote no PNG picture"
  else
    fail "tavrine $example failed: $(cat "$scratch/out.txt")"
    rm -f "$root/waves.syx"
  fi
else
  fail "the example sound is not installed in $examples"
fi
for wave in pulse25 saw sine square triangle; do
  [[ -f "$examples/waves/$wave.wav" ]] || fail "example wave $wave.wav is not installed"
done

applications="$prefix/share/applications"
icons="$prefix/share/icons/hicolor"
for program in velmora ostrane; do
  entry=$(ls "$applications"/*."$program".desktop 2>/dev/null || true)
  if [[ -z "$entry" ]]; then
    fail "no menu entry for $program in $applications"
    continue
  fi
  id=$(basename "$entry" .desktop)
  quiet_or_fail "desktop-file-validate $entry" desktop-file-validate "$entry"
  grep -qx 'Categories=AudioVideo;Audio;Midi;' "$entry" || fail "$entry: categories"
  grep -q '^Keywords=.' "$entry" || fail "$entry: no keywords"
  exec_command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [[ "$exec_command" == "$program" ]] || fail "$entry runs '$exec_command'"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [[ "$icon" == "$id" ]] || fail "$entry: icon '$icon' is not named after the entry"
  [[ -f "$icons/scalable/apps/$icon.svg" ]] || fail "no scalable icon $icon.svg"
  for size in 16 22 24 32 48 64 128 256; do
    png="$icons/${size}x${size}/apps/$icon.png"
    if [[ -f "$png" ]]; then
      file -b "$png" | grep -q "PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
    else
      fail "no ${size}x${size} icon $icon.png"
    fi
  done

  metainfo="$prefix/share/metainfo/$id.metainfo.xml"
  if [[ -f "$metainfo" ]]; then
    # --no-net: the home page and the screenshots are checked for form only.
    out=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) ||
      fail "appstreamcli validate $metainfo:"$'\n'"$out"
    grep -qE '^[EWIP]: ' <<<"$out" && fail "appstreamcli validate --pedantic $metainfo:"$'\n'"$out"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
      fail "$metainfo does not launch $id.desktop"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "$metainfo: no release $version"
  else
    fail "no AppStream metadata $metainfo"
  fi
done

# A file manager finds the design-file type by its extension and opens it in
# Ostrane: build the caches it reads from the installed files alone.
mkdir -p "$scratch/share"
cp -r "$prefix/share/mime" "$prefix/share/applications" "$scratch/share/"
quiet_or_fail "update-mime-database" \
  env XDG_DATA_DIRS="$scratch/share" update-mime-database "$scratch/share/mime"
grep -q ':application/x-ostrane-design:\*\.ostrane$' "$scratch/share/mime/globs2" ||
  fail "*.ostrane is not known as application/x-ostrane-design"
quiet_or_fail "update-desktop-database" update-desktop-database "$scratch/share/applications"
grep -qE '^application/x-ostrane-design=([^;]*;)*[^;]*\.ostrane\.desktop;' \
  "$scratch/share/applications/mimeinfo.cache" || fail "design files do not open in ostrane"

out=$("$prefix/bin/mwsyx" --version 2>&1) || fail "mwsyx --version failed: $out"
[[ "$out" == "mwsyx $version" ]] || fail "mwsyx --version said '$out', not 'mwsyx $version'"

for program in tavrine velmora ostrane mwsyx; do
  page="$prefix/share/man/man1/$program.1.gz"
  if [[ -f "$page" ]]; then
    # The page itself goes away; what man and groff say about it stays.
    out=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || fail "man $page failed"
    [[ -z "$out" ]] || fail "man --warnings $page:"$'\n'"$out"
    found=$(MANPATH="$prefix/share/man" man -w "$program" 2>&1) || true
    [[ "$found" == "$page" ]] || fail "man $program finds '$found', not $page"
  else
    fail "no manual page $page"
  fi
done

if ((failures > 0)); then
  echo "$failures check(s) failed for the installation in $prefix" >&2
  exit 1
fi
echo "The installation in $prefix passed every check."
