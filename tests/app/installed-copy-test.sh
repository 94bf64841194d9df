#!/usr/bin/env bash
# An installed copy, moved to another folder and run from a third, reads the
# data and the font atlas it was installed with, not the build tree's.
# usage: installed-copy-test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  "$here/../../scripts/render-icons" "$build/bin/crossing-rush" "$build/icons" || fail "the icons were not rendered"
fi
cmake --install "$build" --prefix "$root/first" > /dev/null

# The desktop's menu entry runs the installed game and shows its icon.
entry="$root/first/share/applications/crossing-rush.desktop"
[[ -f $entry ]] || fail "no desktop entry"
grep -qx "Exec=\"$root/first/bin/crossing-rush\"" "$entry" || fail "the entry does not run the installed game: $(cat "$entry")"
grep -qx "Icon=crossing-rush" "$entry" || fail "the entry names no icon"
if [[ -f $build/icons/icon-512.png ]]; then
  icon="$root/first/share/icons/hicolor/512x512/apps/crossing-rush.png"
  [[ $(head -c 8 "$icon" | od -An -tx1 | tr -d ' ') == 89504e470d0a1a0a ]] || fail "no PNG icon installed"
fi

mv "$root/first" "$root/moved"  # relocatable: nothing but the desktop entry points back at the prefix
mkdir "$root/elsewhere"
cd "$root/elsewhere"
unset CROSSING_RUSH_DATA
game="$root/moved/bin/crossing-rush"
share="$root/moved/share/crossing-rush"

"$game" --headless --seconds 1 --profile "$root/p.db" || fail "the installed game did not run headless"

# Its own data: a broken settings file there is the one it complains about.
cp "$share/data/settings.json" "$root/settings.json"
echo '{' > "$share/data/settings.json"
if out=$("$game" --headless --seconds 1 --profile "$root/p.db" 2>&1); then fail "ran on broken data"; fi
[[ $out == *"$share/data/settings.json"* ]] || fail "did not read the installed data: $out"
cp "$root/settings.json" "$share/data/settings.json"

# --data points elsewhere.
cp -r "$share/data" "$root/other-data"
echo '{' > "$root/other-data/settings.json"
if out=$("$game" --headless --seconds 1 --data "$root/other-data" 2>&1); then fail "--data was not read"; fi
[[ $out == *"$root/other-data/settings.json"* ]] || fail "--data was not read: $out"

# Its own fonts: text draws without the build tree, and a damaged atlas there
# is the one it complains about.
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} && -f $share/fonts/ui-font.atlas ]]; then
  "$game" --screenshot shot.png --frames 2 --profile "$root/p.db" || fail "no screenshot"
  [[ -s shot.png ]] || fail "empty screenshot"
  echo broken > "$share/fonts/ui-font.atlas"
  if out=$("$game" --screenshot shot2.png --frames 2 --profile "$root/p.db" 2>&1); then fail "drew with a broken atlas"; fi
  [[ $out == *"$share/fonts/ui-font.atlas"* ]] || fail "did not read the installed atlas: $out"
else
  echo "no display: the installed fonts are not drawn"
fi
echo "1 passed, 0 failed"
