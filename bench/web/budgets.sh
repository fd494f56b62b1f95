#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The web page's budgets, measured and printed (a benchmark, not a test): everything the page
# transfers, from navigation to the title on screen, the CPU of all of chromium's processes at
# the title beside the desktop game's at its title, and the game's pass rate under several
# display frame rates. Builds the page first (scripts/web); the desktop build gives the data
# files, the title frame and the desktop game.
#   bench/web/budgets.sh [BUILD_DIR] [CPU_SECONDS]
# Other work on the machine shows in the figures: the load average is printed with them.
# No -e: the private desktop's clean-up must run whole.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build=$(realpath "${1:-build}")
seconds=${2:-20}
web="${PIMBLE_WEB_BUILD:-$root/build-web}"
export PIMBLE_WEB_BUILD="$web"
cmake --build "$build" -j2 --target pimbleroo web_title_frame >/dev/null || exit 1
PIMBLE_WEB_DATA_BUILD="$build" "$root/scripts/web" >/dev/null || exit 1
[ -d "$web/npm/node_modules/puppeteer-core" ] ||
  { echo "budgets: no puppeteer-core in $web/npm (run ctest -R web_page once)" >&2; exit 1; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
. "$root/bench/app/private_desktop.sh" web-budgets
"$build/tests/web/web_title_frame" "$build/pimbleroo/bitmap.png" "$tmp/title.png"
node "$root/bench/web/budgets.mjs" "$web/site" "$tmp/title.png" "$web/npm" "$seconds"

# The desktop game at its title, for comparison: with its sound, and without (as the page is
# until it has sound of its own).
hz=$(getconf CLK_TCK)
for sound in "" --no-sound; do
  dir=$tmp/game$sound
  mkdir -p "$dir"
  for f in "$build"/pimbleroo/*.png "$build"/pimbleroo/*.mid "$build"/pimbleroo/*.wav; do ln -s "$f" "$dir/"; done
  : >"$dir/settings.txt"
  (cd "$dir" && SDL_AUDIODRIVER=dummy exec setsid "$build/pimbleroo/pimbleroo" $sound 2>/dev/null) &
  app_pid=$!
  sleep 3
  a0=$(ticks "$app_pid") x0=$(ticks "$xvfb_pid") t0=$(date +%s.%N)
  sleep "$seconds"
  a1=$(ticks "$app_pid") x1=$(ticks "$xvfb_pid") t1=$(date +%s.%N)
  awk -v a="$((a1 - a0))" -v x="$((x1 - x0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" -v s="${sound:-with sound}" \
    'BEGIN {t = t1 - t0; printf "desktop game at the title (%s), game and X server over %.0f s: %.1f %% of one core\n", s, t, 100 * (a + x) / hz / t}'
  stop "$app_pid"
  app_pid=
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
