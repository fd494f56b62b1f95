#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The game as the Debian package installs it, started by its launcher from an unpacked
# package tree, under Xvfb: a first start shows How to play from the packaged help image, then
# it reaches its title screen, the user's directories are set up (no links), and quitting leaves
# them as they were.
# Usage (inside an X server, see with_xvfb.sh): package_e2e.sh ROOT SHOT_PROBE
#   ROOT is the package unpacked with dpkg-deb -x.
set -u
ROOT=$1 PROBE=$2
GAME=$ROOT/usr/games/pimbleroo DATA=$ROOT/usr/share/games/pimbleroo
ATLAS=$DATA/bitmap.png HELP=$DATA/help.png
probe() { "$PROBE" "$@" >/dev/null; }
. "$(dirname "$0")/e2e_lib.sh"

home=$WORK/home
mkdir -p "$home"
export HOME=$home
unset XDG_DATA_HOME XDG_CONFIG_HOME
user=$home/.local/share/pimbleroo
start_game_window "$WORK" packaged
check "the launcher opens the game window" test -n "$WID"
[ -n "$WID" ] || { cat "$WORK/packaged.err"; finish; }
first_page() { [ "$("$PROBE" help "$HELP" "$WORK/first.png")" = "howto first" ]; }
check "a first start shows How to play" wait_shot_until 15 first first_page
hold Return
check "title: the logo" wait_shot_until 15 title probe match "$ATLAS" "$WORK/title.png" TitleLogo 48 76
check "title: the cursor on Start" probe match "$ATLAS" "$WORK/title.png" MenuCursor 104 242
check "the user's directory is made, with no data file in it" \
    bash -c "test -d '$user' && test -z \"\$(ls '$user' | grep -E '\\.(png|mid|wav)\$')\""

tap Escape
wait_game 10
check "Escape ends the game with exit code 0" test "$GAME_STATUS" = 0
check "quitting from the title writes no high score" test ! -e "$user/high.dat"
check "the settings file marks How to play as seen" test -s "$home/.config/pimbleroo/settings.txt"
check "no settings file beside high.dat" test ! -e "$user/settings.txt"
check "no link anywhere in the player's directories" test -z "$(find "$home" -type l)"
finish
