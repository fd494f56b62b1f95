# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# Shared helpers of the windowed end-to-end tests; source it from a script run by with_xvfb.sh.
# It makes $WORK (removed on exit, also on failure), starts and stops the game without ever
# waiting unbounded, and counts the checks.
#   GAME, DATA (the directory holding the data files) must be set before sourcing.

# xwininfo prints UTF-8 window names (the message box's caption) only under a UTF-8 locale.
export LC_ALL=C.UTF-8
export SDL_AUDIODRIVER=dummy
WORK=$(mktemp -d "${TMPDIR:-/tmp}/pimble-e2e-XXXXXX")
GAME_PID=
GAME_STATUS=
WID=
failures=0

e2e_cleanup() {
    stop_game
    rm -rf "$WORK"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM HUP

check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}

# Ends the script with the count of failed checks.
finish() {
    echo "$failures failed"
    [ "$failures" -eq 0 ]
    exit
}

# wait_until SECONDS COMMAND...: polls every 0.1 s; false when time ran out.
wait_until() {
    local limit=$1 i
    shift
    for ((i = 0; i < limit * 10; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

hold() { timeout 10 xdotool keydown "$1"; sleep "${2:-0.3}"; timeout 10 xdotool keyup "$1"; }
tap() { timeout 10 xdotool key "$1"; }
shot() { timeout 20 import -window "$WID" "$WORK/$1.png"; }

run_dir() {  # a fresh directory holding the game's data files, as an install would set up
    local dir=$WORK/$1 f
    mkdir -p "$dir"
    for f in "$DATA"/bitmap.png "$DATA"/help.png "$DATA"/icon.png "$DATA"/music*.mid "$DATA"/wave*.wav; do
        ln -s "$f" "$dir/"
    done
    # Not a first start: an empty settings file means the defaults, How to play already seen.
    : >"$dir/settings.txt"
    echo "$dir"
}

# start_game DIR NAME [ARG]...: the game in DIR, its stderr in $WORK/NAME.err. The game leads a
# process group of its own, so stopping it also stops a message box it forked.
start_game() {
    local dir=$1 name=$2
    shift 2
    (cd "$dir" && exec setsid "$GAME" "$@" 2>"$WORK/$name.err") &
    GAME_PID=$!
    GAME_STATUS=
}

game_running() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; }

# wait_game SECONDS: waits for the game to end by itself and sets GAME_STATUS; false (and the
# game is killed) when it is still running after SECONDS.
wait_game() {
    [ -n "$GAME_PID" ] || return 1
    if wait_until "$1" bash -c "! kill -0 $GAME_PID 2>/dev/null"; then
        wait "$GAME_PID"
        GAME_STATUS=$?
        GAME_PID=
        return 0
    fi
    stop_game
    return 1
}

# Ends the game now: SIGTERM to its group, SIGKILL 3 s later.
stop_game() {
    [ -n "$GAME_PID" ] || return 0
    kill -TERM -- "-$GAME_PID" 2>/dev/null
    wait_until 3 bash -c "! kill -0 $GAME_PID 2>/dev/null" || kill -KILL -- "-$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_STATUS=$?
    GAME_PID=
}

# find_window: sets WID to the game's window, waiting at most 10 s.
find_window() {
    WID=$(timeout 10 xdotool search --sync --name '^Pimbleroo$' 2>/dev/null | head -1)
    [ -n "$WID" ]
}

# start_game_window DIR NAME [ARG]...: start_game, then find_window. X connections fail now and
# then on a busy machine, so a game whose window never came is started once more.
start_game_window() {
    start_game "$@"
    find_window && return 0
    stop_game
    start_game "$@"
    find_window
}

# The window tree's id of a window by its exact name, or nothing (within SECONDS).
window_by_tree_name() {
    local name=$1 limit=$2 id i
    for ((i = 0; i < limit * 10; i++)); do
        id=$(timeout 5 xwininfo -root -tree | awk -v n="\"$name\"" 'index($0, n) {print $1; exit}')
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
