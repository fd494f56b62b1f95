#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# While the start-up failure box is up, SIGTERM, SIGINT and SIGHUP end the game within a
# second with exit status 1, and take the box down with it: no process of the game's is left.
# So does SIGKILL, which the game cannot see. The real game under Xvfb, without its atlas.
# Usage (inside an X server, see with_xvfb.sh): box_signals_e2e.sh GAME_BINARY DATA_DIR
set -u
GAME=$1 DATA=$2
. "$(dirname "$0")/e2e_lib.sh"

# live SESSION: how many processes of the session are still alive (zombies are dead).
live() { ps -o stat= -s "$1" 2>/dev/null | grep -vc '^Z'; }

for sig in TERM INT HUP KILL; do
    dir=$(run_dir "box-$sig")
    rm "$dir/bitmap.png"
    start_game "$dir" "box-$sig"
    session=$GAME_PID  # start_game makes the game a session of its own
    box=$(window_by_tree_name "初期化失敗" 20)
    check "$sig: the failure box is up" test -n "$box"
    [ -n "$box" ] || continue
    echo "info  $sig: processes of the game with the box up: $(live "$session")"
    kill -"$sig" "$GAME_PID"  # the game alone, not its group
    wait_game 1
    status=$GAME_STATUS
    [ "$sig" = KILL ] && expected=137 || expected=1
    check "$sig: the game ends within a second, with exit status $expected ($status)" test "$status" = "$expected"
    check "$sig: no process of the game is left" wait_until 2 test "$(live "$session")" -eq 0
    check "$sig: the box is gone" wait_until 2 bash -c "! timeout 5 xwininfo -root -tree | grep -q '初期化失敗'"
    check "$sig: the message is on stderr" grep -q "DirectX Graphicsの初期化を失敗しました" "$WORK/box-$sig.err"
done
finish
