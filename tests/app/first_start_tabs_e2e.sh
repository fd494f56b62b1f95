#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# On a first start Left and Right switch How to play's tabs, so the volumes can be set before
# the first game; the screen then closes as F1 opens it, on to the title, with the setting kept.
# Usage (inside an X server, see with_xvfb.sh): first_start_tabs_e2e.sh GAME_BINARY DATA_DIR SHOT_PROBE
set -u
GAME=$1 DATA=$2 PROBE=$3
ATLAS=$DATA/bitmap.png HELP=$DATA/help.png
. "$(dirname "$0")/e2e_lib.sh"

help_shows() { shot now && [ "$("$PROBE" help "$HELP" "$WORK/now.png")" = "$1" ]; }
title_shows() { shot now && "$PROBE" match "$ATLAS" "$WORK/now.png" TitleLogo 48 76 >/dev/null; }
DEFAULT_KEYS=Left/Right/Up/Down/Return+Keypad_Enter

dir=$(run_dir first)
rm "$dir/settings.txt"
start_game_window "$dir" first
check "the window appears" test -n "$WID"
[ -n "$WID" ] || finish
check "a first start shows How to play with its first-start foot" wait_until 15 help_shows "howto first"
tap Right
check "Right: the Settings tab" \
    wait_until 10 help_shows "settings line=0 music=10 effects=10 scale=1 fullscreen=0 keys=$DEFAULT_KEYS"
tap Left
check "Left there turns the music down" \
    wait_until 10 help_shows "settings line=0 music=9 effects=10 scale=1 fullscreen=0 keys=$DEFAULT_KEYS"
tap F1
check "F1 goes on to the title" wait_until 10 title_shows
check "the volume is kept" wait_until 5 grep -qx "music_volume 9" "$dir/settings.txt"
hold Escape
wait_game 10
check "nothing on stderr" test ! -s "$WORK/first.err"

# Left works as Right does; any other key still goes on at once.
dir=$(run_dir again)
rm "$dir/settings.txt"
start_game_window "$dir" again
check "again How to play" wait_until 15 help_shows "howto first"
tap Left
check "Left: the Settings tab" \
    wait_until 10 help_shows "settings line=0 music=10 effects=10 scale=1 fullscreen=0 keys=$DEFAULT_KEYS"
hold Escape
wait_game 10
dir=$(run_dir other_key)
rm "$dir/settings.txt"
start_game_window "$dir" other_key
check "once more How to play" wait_until 15 help_shows "howto first"
tap Down
check "Down goes on to the title" wait_until 10 title_shows
hold Escape
wait_game 10
finish
