#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The real game in a window under Xvfb, driven with xdotool and read from screenshots.
# Usage (inside an X server, see with_xvfb.sh): window_e2e.sh GAME_BINARY DATA_DIR SHOT_PROBE
set -u
GAME=$1 DATA=$2 PROBE=$3
ATLAS=$DATA/bitmap.png
. "$(dirname "$0")/e2e_lib.sh"
probe() { "$PROBE" "$@" >/dev/null; }

# --- Start-up failures end with their message on stderr and exit code 1.
dir=$(run_dir nodisplay)
# The default video drivers: SDL must not fall back to running the game unseen.
(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout -k 5 20 "$GAME" 2>"$WORK/nodisplay.err")
check "no display: exit code 1" test $? -eq 1
check "no display: the window failure message" grep -q "アプリケーションの初期化を失敗しました(´･ω･\`)" "$WORK/nodisplay.err"

dir=$(run_dir noatlas)
rm "$dir/bitmap.png"
start_game "$dir" noatlas
wait_until 10 grep -q Graphics "$WORK/noatlas.err"
check "missing bitmap.png: the graphics failure message" \
    grep -q "DirectX Graphicsの初期化を失敗しました(´･ω･\`)" "$WORK/noatlas.err"
# Dismiss the message box (xdotool's search does not see its name; the window tree does). The
# box has its name before it is mapped, and only a mapped window can take the focus.
BOX=$(window_by_tree_name "初期化失敗" 10)
check "missing bitmap.png: a message box captioned 初期化失敗" test -n "$BOX"
[ -n "$BOX" ] && wait_viewable "$BOX" && focus_window "$BOX" && tap Return
wait_game 10
check "missing bitmap.png: the box closes and the game ends with exit code 1" test "$GAME_STATUS" = 1

# --- The game proper, with a high score of 300 on file, and a FIFO where settings.txt would be
# (never waited for: the defaults).
dir=$(run_dir play)
printf '\x01\x2C' >"$dir/high.dat"
rm -f "$dir/settings.txt"
mkfifo "$dir/settings.txt"
start_game_window "$dir" play
check "the window appears" test -n "$WID"
[ -n "$WID" ] || finish
geometry=$(xwininfo -id "$WID" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
check "the drawing area is 640 x 480 ($geometry)" test "$geometry" = "640x480"

# The logo at full brightness: the fade-in, which only runs with the focus, is over.
check "title: the logo" wait_shot_until 15 title probe match "$ATLAS" "$WORK/title.png" TitleLogo 48 76
check "title: the cursor on Start" probe match "$ATLAS" "$WORK/title.png" MenuCursor 104 242
hi=$("$PROBE" number "$ATLAS" "$WORK/title.png" 508 30 7)
check "title: high score 0030000 from high.dat ($hi)" test "$hi" = "0030000"

# A quick tap, pressed and released between two polls, still moves the cursor.
tap Down
check "a quick tap of Down moves the cursor to Quit" \
    wait_shot_until 5 tapped probe match "$ATLAS" "$WORK/tapped.png" MenuCursor 104 266
tap Up
check "and a tap of Up back to Start" \
    wait_shot_until 5 untapped probe match "$ATLAS" "$WORK/untapped.png" MenuCursor 104 242

hold Return
check "after Return: stage 1 in play" wait_shot_until 10 play probe match "$ATLAS" "$WORK/play.png" SmallDigit1 46 30
score=$("$PROBE" number "$ATLAS" "$WORK/play.png" 308 30 7)
check "after Return: score 0000000 ($score)" test "$score" = "0000000"

# player_at SHOT: the player's cell once it stands still on one (about 1.2 s into the stage it
# has risen), else false.
player_at() {
    local at
    at=$("$PROBE" player "$ATLAS" "$WORK/$1.png")
    [ "$at" != none ] && echo "$at"
}
# walked_from CELL SHOT: the player stands on a cell other than CELL.
walked_from() { local at; at=$(player_at "$2") && [ "$at" != "$1" ]; }
start=none
wait_shot_until 15 before_walk player_at before_walk >/dev/null && start=$(player_at before_walk)
check "the player stands on a cell ($start)" test "$start" != "none"
# Held arrows walk it; a wall may stand in the first direction or two.
moved=none
for key in Right Down Left Up; do
    hold $key 1.0
    if wait_shot_until 3 after_walk walked_from "$start" after_walk; then
        moved="$start -> $(player_at after_walk) ($key)"
        break
    fi
done
check "the player walks on held arrows: $moved" test "$moved" != "none"

hold Return
check "pause: the heading" wait_shot_until 10 pause probe match "$ATLAS" "$WORK/pause.png" PauseHeading 159 148
check "pause: the cursor on Resume" probe match "$ATLAS" "$WORK/pause.png" MenuCursor 100 244
wait_changed paused
hold Return
check "resume: the pause screen is gone" \
    wait_shot_until 10 resumed not probe match "$ATLAS" "$WORK/resumed.png" PauseHeading 159 148

# Another window takes the focus: everything stands still. Once the game has noticed (two shots
# in a row alike), nothing may change for a while.
focus_away
wait_still frozen1
observe 1.5
shot frozen2
check "without focus the screen does not change" probe same "$WORK/frozen1.png" "$WORK/frozen2.png"
focus_back
check "with the focus back the game runs again" \
    wait_shot_until 10 thawed not probe same "$WORK/frozen2.png" "$WORK/thawed.png"

read -r cpu _ < <(ps -o %cpu= -o etimes= -p "$GAME_PID")
echo "info  CPU share of one core over the run so far: ${cpu}%"

hold Escape
wait_game 10
check "Escape ends the game with exit code 0" test "$GAME_STATUS" = 0
check "the settings.txt FIFO is left as it is" test -p "$dir/settings.txt"
check "quitting without a new best leaves high.dat as it was" test "$(od -An -tx1 "$dir/high.dat" | tr -d ' \n')" = "012c"
check "nothing on stderr" test ! -s "$WORK/play.err"
finish
