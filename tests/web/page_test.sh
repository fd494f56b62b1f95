#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# Builds the web page (scripts/web) and plays it in headless chromium.
#   page_test.sh BUILD_DIR SHOT_PROBE SIM     (the desktop build: its data files and title frame tool)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "$1" && pwd)"
shot_probe="$2" sim="$3"
web="${PIMBLE_WEB_BUILD:-$root/build-web}"
export PIMBLE_WEB_BUILD="$web"

PIMBLE_WEB_DATA_BUILD="$build" "$root/scripts/web"

# npm and chromium from Debian where they are missing (npm by its command: a node from elsewhere
# brings its own).
need=()
command -v npm >/dev/null || need+=(npm)
[ -x /usr/bin/chromium ] || need+=(chromium)
if [ ${#need[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" = 0 ] || as_root=(sudo)
  log="$web/setup.log"
  { "${as_root[@]}" apt-get update && "${as_root[@]}" apt-get install -y --no-install-recommends "${need[@]}"; } \
    >"$log" 2>&1 || { cat "$log"; exit 1; }
fi
# puppeteer-core at the version the lock file pins, kept beside the page's build.
npmdir="$web/npm"
mkdir -p "$npmdir"
if ! cmp -s "$here/package-lock.json" "$npmdir/package-lock.json" || [ ! -d "$npmdir/node_modules/puppeteer-core" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$npmdir/"
  if ! (cd "$npmdir" && npm ci --no-audit --no-fund --ignore-scripts) >"$web/npm.log" 2>&1; then
    cat "$web/npm.log"
    # Only a registry out of reach skips (ctest's code 77, as where a test cannot mount): a
    # machine with no way to the npm registry cannot have puppeteer-core. Anything else fails.
    if grep -Eq 'ENOTFOUND|EAI_AGAIN|ECONNREFUSED|ECONNRESET|ETIMEDOUT|ENETUNREACH|CERT|SELF_SIGNED|UNABLE_TO_VERIFY' \
      "$web/npm.log"; then
      echo "web_page: skipped: the npm registry cannot be reached from here (see above)"
      exit 77
    fi
    exit 1
  fi
fi

work="$web/test"
rm -rf "$work"
mkdir -p "$work"
"$build/tests/web/web_title_frame" "$build/pimbleroo/bitmap.png" "$work/title-desktop.png"
# The music as the desktop engine renders it, with the font the page's music is made with, and
# the effect files the desktop reads.
font="$(sed -n 's/^PIMBLE_WEB_SOUND_FONT:[A-Z]*=//p' "$build/CMakeCache.txt")"
mkdir -p "$work/music-reference"
"$build/tools/sounds/render_music" "$font" "$build/pimbleroo" "$work/music-reference"
cp "$build/pimbleroo"/wave*.wav "$work/music-reference/"
node "$here/page_test.mjs" "$web/site" "$work/title-desktop.png" "$work" "$npmdir" "$shot_probe" "$build/pimbleroo" "$sim"
node "$here/shell_test.mjs" "$web/site" "$work" "$npmdir" "$shot_probe" "$build/pimbleroo" "$sim"
