#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# Fullscreen covers the screen with the picture in its middle, and leaving it gives back the
# window exactly as it was (place, size, and the picture filling it), with no window manager and
# with one: a 1280 x 1024 screen, a 2x window, F11 twice.
# Usage (inside an X server, see with_xvfb.sh): window_mode_e2e.sh GAME_BINARY DATA_DIR SHOT_PROBE
set -u
GAME=$1 DATA=$2 PROBE=$3
ATLAS=$DATA/bitmap.png
. "$(dirname "$0")/e2e_lib.sh"

geometry() {
    timeout 5 xwininfo -id "$WID" 2>/dev/null |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2}
             END {print w "x" h "+" x "+" y}'
}
has_size() { [ "$(geometry | cut -d+ -f1)" = "$1" ]; }
has_geometry() { [ "$(geometry)" = "$1" ]; }
# The 2x title, taken back to 640 x 480, shows the logo and the cursor where they belong.
title_at_2x() {
    convert "$WORK/$1.png" -sample 50% "$WORK/$1_small.png" &&
        "$PROBE" match "$ATLAS" "$WORK/$1_small.png" TitleLogo 48 76 >/dev/null &&
        "$PROBE" match "$ATLAS" "$WORK/$1_small.png" MenuCursor 104 242 >/dev/null
}
same_as() { same_image "$WORK/$1.png" "$WORK/$2.png"; }
# The 1280 x 960 picture of shot $1 stands in the middle of the 1280 x 1024 shot $2, black above
# and below it.
centred_as() {
    convert "$WORK/$2.png" -crop 1280x960+0+32 +repage "$WORK/$2_middle.png" &&
        same_image "$WORK/$1.png" "$WORK/$2_middle.png" &&
        [ "$(convert "$WORK/$2.png" -crop 1280x32+0+0 +repage -format '%[max]' info:)" = 0 ] &&
        [ "$(convert "$WORK/$2.png" -crop 1280x32+0+992 +repage -format '%[max]' info:)" = 0 ]
}
# The mode is written once the switch has been asked for.
remembered() { grep -qx "fullscreen $1" "$dir/settings.txt"; }

# round_trip NAME: the game at scale 2, F11 into fullscreen and F11 out again.
round_trip() {
    local name=$1 before
    dir=$(run_dir "$name")
    printf 'scale 2\n' >"$dir/settings.txt"
    start_game_window "$dir" "$name"
    check "$name: the window appears" test -n "$WID"
    [ -n "$WID" ] || return
    check "$name: the title at 2x fills the 1280 x 960 window" wait_shot_until 15 "${name}_before" title_at_2x "${name}_before"
    before=$(geometry)
    check "$name: the window is 1280 x 960 ($before)" has_size 1280x960
    tap F11
    check "$name: F11 switches to fullscreen" wait_until 10 remembered 1
    check "$name: a fullscreen frame is drawn" wait_shot_until 10 "${name}_full" not same_as "${name}_before" "${name}_full"
    # Without a window manager the game itself makes the window cover the screen.
    check "$name: the window covers the screen" wait_until 10 has_size 1280x1024
    check "$name: the picture stands in the middle of the screen, foot included" \
        wait_shot_until -w root 10 "${name}_screen" centred_as "${name}_before" "${name}_screen"
    tap F11
    check "$name: F11 again switches back" wait_until 10 remembered 0
    check "$name: F11 again: the window back where it was ($before, now $(geometry))" wait_until 10 has_geometry "$before"
    check "$name: the picture fills it as before, foot included" \
        wait_shot_until 10 "${name}_after" same_as "${name}_before" "${name}_after"
    check "$name: the window stays so" has_geometry "$before"
    hold Escape
    wait_game 10
    check "$name: nothing on stderr" test ! -s "$WORK/$name.err"
}

round_trip no_wm
check "a window manager has finished its start-up" start_wm
round_trip with_wm
finish
