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

# live SESSION: the processes of the session still alive (zombies are dead), one a line.
live() { ps -o pid=,stat=,args= -s "$1" 2>/dev/null | awk '$2 !~ /^Z/'; }

# The window tree, read whole, holds no failure box.
box_gone() {
    local tree
    tree=$(read_tree) && ! grep -q '初期化失敗' <<<"$tree"
}

# start_box NAME: the game in a fresh directory without its atlas, until its failure box is up
# (within 20 s).
start_box() {
    local name=$1
    dir=$(run_dir "$name")
    rm "$dir/bitmap.png"
    start_game "$dir" "$name"
    box=$(window_by_tree_name "初期化失敗" 20)
    [ -n "$box" ] && grep -q "DirectX Graphics" "$WORK/$name.err" && return 0
    echo "info  $name: no graphics failure box: $(tr '\n' ' ' <"$WORK/$name.err" | head -c 200)"
    stop_game
    return 1
}

for sig in TERM INT HUP KILL; do
    start_box "box-$sig"
    check "$sig: the failure box is up" test -n "$GAME_PID"
    [ -n "$GAME_PID" ] || continue
    session=$GAME_PID  # start_game makes the game a session of its own
    echo "info  $sig: processes of the game with the box up: $(live "$session" | wc -l)"
    kill -"$sig" "$GAME_PID"  # the game alone, not its group
    wait_game 1
    status=$GAME_STATUS
    [ "$sig" = KILL ] && expected=137 || expected=1
    check "$sig: the game ends within a second, with exit status $expected ($status)" test "$status" = "$expected"
    wait_until 2 test -z "$(live "$session")"
    check "$sig: no process of the game is left: $(live "$session" | tr '\n' ';')" test -z "$(live "$session")"
    check "$sig: the box is gone" wait_until 2 box_gone
    check "$sig: the message is on stderr: $(tr '\n' ' ' <"$WORK/box-$sig.err" | head -c 200)" \
        grep -q "DirectX Graphicsの初期化を失敗しました" "$WORK/box-$sig.err"
done
finish
