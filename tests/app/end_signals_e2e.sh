#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# SIGTERM, SIGINT and SIGHUP end a playback and a game within a second, each with the exit
# status Escape gives it: 0 (a playback stopped by the player compares nothing). The real game
# under Xvfb, its loop running when the signal comes.
# Usage (inside an X server, see with_xvfb.sh): end_signals_e2e.sh GAME_BINARY DATA_DIR SHOT_PROBE SIMULATOR
set -u
GAME=$1 DATA=$2 PROBE=$3 SIM=$4
ATLAS=$DATA/bitmap.png
. "$(dirname "$0")/e2e_lib.sh"
shows() { "$PROBE" match "$ATLAS" "$WORK/$1.png" "$2" "$3" "$4" >/dev/null; }

# A bot's game, long enough that a playback at normal speed is still running when the signal comes.
rec=$WORK/bot.pimrec
timeout -k 5 60 "$SIM" --games 1 --seed 7 --policy bot --record "$rec" >/dev/null
check "the simulator records a game to play back" test -s "$rec"

# ends_within_a_second WHAT SIGNAL: sends SIGNAL to the game alone and checks how it ended.
ends_within_a_second() {
    local what=$1 sig=$2
    kill -"$sig" "$GAME_PID"
    wait_game 1
    check "$what, $sig: ends within a second with exit status 0 ($GAME_STATUS)" test "$GAME_STATUS" = 0
}

for sig in TERM INT HUP; do
    dir=$(run_dir "replay-$sig")
    start_game_window "$dir" "replay-$sig" --replay "$rec"
    check "playback, $sig: the window appears" test -n "$WID"
    [ -n "$WID" ] || continue
    # The playback's loop runs: the pictures move on.
    check "playback, $sig: the playback runs" wait_changed "replay-$sig-running" 10
    ends_within_a_second playback "$sig"
    check "playback, $sig: and says where it stopped: $(head -c 200 "$WORK/replay-$sig.err")" \
        grep -q "stopped at pass" "$WORK/replay-$sig.err"

    dir=$(run_dir "game-$sig")
    start_game_window "$dir" "game-$sig"
    check "game, $sig: the window appears" test -n "$WID"
    [ -n "$WID" ] || continue
    check "game, $sig: the title is drawn" wait_shot_until 15 "game-$sig-title" shows "game-$sig-title" TitleLogo 48 76
    ends_within_a_second game "$sig"
    check "game, $sig: nothing on stderr" test ! -s "$WORK/game-$sig.err"
done
finish
