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
# Dismiss the message box (xdotool's search does not see its name; the window tree does).
BOX=$(window_by_tree_name "初期化失敗" 10)
check "missing bitmap.png: a message box captioned 初期化失敗" test -n "$BOX"
[ -n "$BOX" ] && timeout 5 xdotool windowfocus --sync "$BOX" && tap Return
wait_game 10
check "missing bitmap.png: the box closes and the game ends with exit code 1" test "$GAME_STATUS" = 1

# --- The game proper, with a high score of 300 on file, and a FIFO where settings.txt would be
# (never waited for: the defaults).
dir=$(run_dir play)
printf '\x01\x2C' >"$dir/high.dat"
mkfifo "$dir/settings.txt"
start_game_window "$dir" play
check "the window appears" test -n "$WID"
[ -n "$WID" ] || finish
geometry=$(xwininfo -id "$WID" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
check "the drawing area is 640 x 480 ($geometry)" test "$geometry" = "640x480"
sleep 1

shot title
check "title: the logo" probe match "$ATLAS" "$WORK/title.png" TitleLogo 48 76
check "title: the cursor on Start" probe match "$ATLAS" "$WORK/title.png" MenuCursor 104 242
hi=$("$PROBE" number "$ATLAS" "$WORK/title.png" 508 30 7)
check "title: high score 0030000 from high.dat ($hi)" test "$hi" = "0030000"

# A quick tap, pressed and released between two polls, still moves the cursor.
tap Down
sleep 0.3
shot tapped
check "a quick tap of Down moves the cursor to Quit" probe match "$ATLAS" "$WORK/tapped.png" MenuCursor 104 266
tap Up
sleep 0.3

hold Return
sleep 1.2
shot play
check "after Return: stage 1 in play" probe match "$ATLAS" "$WORK/play.png" SmallDigit1 46 30
score=$("$PROBE" number "$ATLAS" "$WORK/play.png" 308 30 7)
check "after Return: score 0000000 ($score)" test "$score" = "0000000"

# The player stands in the maze once it has risen (about 1.2 s into the stage; a busy machine
# may take longer, so look again for a few seconds); held arrows walk it.
start=none
for _ in $(seq 12); do
    sleep 0.5
    shot before_walk
    start=$("$PROBE" player "$ATLAS" "$WORK/before_walk.png")
    [ "$start" != "none" ] && break
done
check "the player stands on a cell ($start)" test "$start" != "none"
moved=none
for key in Right Down Left Up; do
    hold $key 1.0
    sleep 0.7
    shot after_walk
    now=$("$PROBE" player "$ATLAS" "$WORK/after_walk.png")
    if [ "$now" != "$start" ] && [ "$now" != "none" ]; then moved="$start -> $now ($key)"; break; fi
done
check "the player walks on held arrows: $moved" test "$moved" != "none"

hold Return
sleep 0.5
shot pause
check "pause: the heading" probe match "$ATLAS" "$WORK/pause.png" PauseHeading 159 148
check "pause: the cursor on Resume" probe match "$ATLAS" "$WORK/pause.png" MenuCursor 100 244
hold Return
sleep 0.5
shot resumed
check "resume: the pause screen is gone" bash -c "! '$PROBE' match '$ATLAS' '$WORK/resumed.png' PauseHeading 159 148"

# Another window takes the focus: everything stands still.
ROOT=$(xwininfo -root | awk '/Window id:/ {print $4}')
timeout 5 xdotool windowfocus "$ROOT"
sleep 0.5
shot frozen1
sleep 1.5
shot frozen2
check "without focus the screen does not change" probe same "$WORK/frozen1.png" "$WORK/frozen2.png"
timeout 5 xdotool windowfocus --sync "$WID"
sleep 1.3
shot thawed
check "with the focus back the game runs again" bash -c "! '$PROBE' same '$WORK/frozen2.png' '$WORK/thawed.png'"

read -r cpu _ < <(ps -o %cpu= -o etimes= -p "$GAME_PID")
echo "info  CPU share of one core over the run so far: ${cpu}%"

hold Escape
wait_game 10
check "Escape ends the game with exit code 0" test "$GAME_STATUS" = 0
check "the settings.txt FIFO is left as it is" test -p "$dir/settings.txt"
check "quitting without a new best leaves high.dat as it was" test "$(od -An -tx1 "$dir/high.dat" | tr -d ' \n')" = "012c"
check "nothing on stderr" test ! -s "$WORK/play.err"
finish
