#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# SIGHUP (a closed terminal, a logout), SIGTERM and SIGINT end a game in play as Escape does:
# a best shown above the one on file is saved, and the game's recording is finished and
# replays to its state. SIGKILL loses only the last seconds: the recording left as .part
# replays as cut short. The real game under Xvfb.
# Usage (inside an X server, see with_xvfb.sh): play_signals_e2e.sh GAME_BINARY DATA_DIR SHOT_PROBE SIMULATOR
set -u
GAME=$1 DATA=$2 PROBE=$3 SIM=$4
ATLAS=$DATA/bitmap.png
. "$(dirname "$0")/e2e_lib.sh"
stored() { od -An -tu1 "$1" | awk '{print $1 * 256 + $2, NF}'; }  # value and byte count
shopt -s nullglob
# Keys reach the menu once the title is drawn at full brightness (its fade-in runs with the focus);
# stage 1 is under way once its number is drawn at full brightness in the HUD.
title_shows() { shot title && "$PROBE" match "$ATLAS" "$WORK/title.png" TitleLogo 48 76 >/dev/null; }
play_shows() { shot play && "$PROBE" match "$ATLAS" "$WORK/play.png" SmallDigit1 46 30 >/dev/null; }

for sig in HUP TERM INT; do
    dir=$(run_dir "play-$sig")
    printf '\x01\x2C' >"$dir/high.dat"
    start_game_window "$dir" "play-$sig"
    check "$sig: the window appears" test -n "$WID"
    [ -n "$WID" ] || continue
    check "$sig: the title" wait_until 15 title_shows
    check "$sig: Return starts a game" act_until 10 "hold Return" play_shows
    for key in Right Down Left Up; do hold $key 0.4; done
    # The file now holds less than the best the game shows (300, read at its start): as when a
    # best made in this stage is above the one on file.
    printf '\x00\x00' >"$dir/high.dat"
    shot before
    best=$("$PROBE" number "$ATLAS" "$WORK/before.png" 508 30 7)
    check "$sig: the best shown is 300 ($best)" test "$best" = 0030000
    kill -"$sig" "$GAME_PID"
    wait_game 10
    check "$sig: the game ends with exit status 0 ($GAME_STATUS)" test "$GAME_STATUS" = 0
    check "$sig: the best shown is saved: high.dat holds $(stored "$dir/high.dat") (300, 2 bytes)" \
        test "$(stored "$dir/high.dat")" = "300 2"
    finished=("$dir"/replays/*.pimrec) parts=("$dir"/replays/*.part)
    check "$sig: the game's recording is finished (${#finished[@]} finished, ${#parts[@]} .part)" \
        test "${#finished[@]}" = 1 -a "${#parts[@]}" = 0
    if [ "${#finished[@]}" = 1 ]; then
        out=$(timeout -k 5 60 "$SIM" --replay "${finished[0]}")
        status=$?
        check "$sig: it replays to the recorded state ($out)" bash -c "[ $status -eq 0 ] && grep -q ': match' <<<'$out'"
    fi
    check "$sig: nothing on stderr" test ! -s "$WORK/play-$sig.err"
done

# SIGKILL some 15 s into a game: the pieces written so far replay, and say so.
dir=$(run_dir kill)
start_game_window "$dir" kill
check "KILL: the window appears" test -n "$WID"
[ -n "$WID" ] || finish
check "KILL: the title" wait_until 15 title_shows
started=$SECONDS
check "KILL: Return starts a game" act_until 10 "hold Return" play_shows
while [ $((SECONDS - started)) -lt 15 ]; do
    for key in Right Down Left Up; do hold $key 0.4; done
done
kill -KILL "$GAME_PID"
wait_game 5
parts=("$dir"/replays/*.pimrec.part)
check "KILL: the game's .part is left (${#parts[@]})" test "${#parts[@]}" = 1
[ "${#parts[@]}" = 1 ] || finish
echo "info  .part of a game killed after $((SECONDS - started)) s: $(stat -c %s "${parts[0]}") bytes"
out=$(timeout -k 5 60 "$SIM" --replay "${parts[0]}")
status=$?
played=$(grep -o 'played [0-9]* s' <<<"$out" | grep -o '[0-9]*')
check "KILL: the simulator plays it as cut short, exit status 3 ($status: $out)" \
    bash -c "[ $status -eq 3 ] && grep -q 'cut short' <<<'$out' && [ '${played:-0}' -ge 1 ] && [ '${played:-0}' -le $((SECONDS - started)) ]"
start_game "$dir" replay --replay "${parts[0]}" --replay-speed 8
wait_game 30
check "KILL: the game plays it as cut short, exit status 3 ($GAME_STATUS: $(cat "$WORK/replay.err"))" \
    bash -c "[ '$GAME_STATUS' = 3 ] && grep -q 'cut short' '$WORK/replay.err' && grep -q 'played $played s' '$WORK/replay.err'"
finish
