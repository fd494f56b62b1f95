#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The X server dies under a game in play (a session ended, a server killed): the game ends as
# Escape ends it. Exit status 0, nothing on stderr (no Xlib error line), a best shown above the
# one on file saved, and the game's recording finished so that it replays to its state. The
# real game on an Xvfb of this test's own, which it kills.
# Usage: x_session_end_e2e.sh GAME_BINARY DATA_DIR SHOT_PROBE SIMULATOR
set -u
GAME=$1 DATA=$2 PROBE=$3 SIM=$4
ATLAS=$DATA/bitmap.png
. "$(dirname "$0")/e2e_lib.sh"
stored() { od -An -tu1 "$1" | awk '{print $1 * 256 + $2, NF}'; }  # value and byte count
shows() { "$PROBE" match "$ATLAS" "$WORK/$1.png" "$2" "$3" "$4" >/dev/null; }
shopt -s nullglob

XVFB_PID=
stop_xvfb() {
    [ -n "$XVFB_PID" ] || return 0
    kill -KILL "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
}
trap 'e2e_cleanup; stop_xvfb' EXIT

# start_xvfb: a server of our own on the first free display, DISPLAY set to it.
start_xvfb() {
    local display= attempt
    for attempt in 1 2; do
        Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -r -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
        XVFB_PID=$!
        wait_until 10 bash -c "[ -s '$WORK/display' ] || ! kill -0 $XVFB_PID 2>/dev/null"
        display=$(head -n 1 "$WORK/display" 2>/dev/null)
        if [ -n "$display" ]; then
            export DISPLAY=":$display"
            return 0
        fi
        stop_xvfb
    done
    return 1
}

check "an X server of the test's own starts" start_xvfb
[ -n "$XVFB_PID" ] || finish
dir=$(run_dir x-gone)
printf '\x01\x2C' >"$dir/high.dat"
start_game_window "$dir" x-gone
check "the window appears" test -n "$WID"
[ -n "$WID" ] || finish
check "the title is drawn" wait_shot_until 15 title shows title TitleLogo 48 76
hold Return
check "Return starts stage 1" wait_shot_until 15 play shows play SmallDigit1 46 30
for key in Right Down Left Up; do hold $key 0.4; done
# The file now holds less than the best the game shows (300, read at its start): as when a best
# made in this stage is above the one on file.
printf '\x00\x00' >"$dir/high.dat"
# The game runs on after the keys: a picture that moves on.
check "the game runs" wait_changed running 10

kill -KILL "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null
XVFB_PID=
wait_game 10
check "the game ends with exit status 0 ($GAME_STATUS)" test "$GAME_STATUS" = 0
check "nothing on stderr: $(head -c 300 "$WORK/x-gone.err")" test ! -s "$WORK/x-gone.err"
check "the best shown is saved: high.dat holds $(stored "$dir/high.dat") (300, 2 bytes)" \
    test "$(stored "$dir/high.dat")" = "300 2"
finished=("$dir"/replays/*.pimrec) parts=("$dir"/replays/*.part)
check "the game's recording is finished (${#finished[@]} finished, ${#parts[@]} .part)" \
    test "${#finished[@]}" = 1 -a "${#parts[@]}" = 0
if [ "${#finished[@]}" = 1 ]; then
    out=$(timeout -k 5 60 "$SIM" --replay "${finished[0]}")
    status=$?
    check "it replays to the recorded state ($out)" bash -c "[ $status -eq 0 ] && grep -q ': match' <<<'$out'"
fi
finish
