# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# Shared helpers of the windowed end-to-end tests; source it from a script run by with_xvfb.sh.
# It makes $WORK (removed on exit, also on failure, with the game and window manager stopped;
# kept when PIMBLE_E2E_KEEP is set), counts the checks, and never waits unbounded. GAME and DATA
# (the directory holding the data files) must be set before sourcing.
#
# A windowed test waits for a condition, never for a fixed time: on a busy machine the X server,
# the window manager and the game all lag, each by its own amount. Before acting on the game:
#   - its window is viewable and has the focus (start_game_window, wait_viewable, focus_window);
#   - the screen shows the state the keys are meant for, drawn whole, which also proves the game
#     runs with the focus: a fade (during which menus read no keys) only advances while the game
#     has the focus (wait_shot_until with a picture check);
#   - a window manager has finished its start-up (start_wm): until then it may leave a new
#     window unmapped and unfocused.
#
#   check DESCRIPTION COMMAND...      runs COMMAND, prints ok/FAIL and counts a failure
#   finish                            ends the script with the count of failed checks
#   wait_until SECONDS COMMAND...     polls COMMAND every 0.1 s; false when time ran out
#   not COMMAND...                    succeeds when COMMAND fails (a condition for the waits)
#   act_until SECONDS ACTION CONDITION...
#                                     CONDITION must not hold yet; ACTION (a command line) is
#                                     done, then CONDITION polled until it holds; false, saying
#                                     which, when it held before or not within SECONDS
#   hold KEY [SECONDS]                key down, SECONDS (0.3) later up: seen by a polling game
#   tap KEY                           a quick press and release
#   shot NAME [WINDOW]                screenshot of WINDOW ($WID; "root" for the screen) into
#                                     $WORK/NAME.png; retried, as X refuses a window that is not
#                                     viewable or not wholly on the screen yet
#   wait_shot_until [-w WINDOW] SECONDS NAME COMMAND...
#                                     takes shot NAME until COMMAND (reading $WORK/NAME.png)
#                                     succeeds; false when time ran out (the last shot stays)
#   wait_still NAME [SECONDS]         shots until the picture has not changed for a second: the
#                                     game stands still (NAME is the first shot of that second)
#   same_image FILE1 FILE2            the two pictures have the same pixels
#   wait_changed NAME [SECONDS]       a shot, then shots until the picture differs from it: the game
#                                     has run another pass (and read the keys again)
#   observe SECONDS                   lets SECONDS pass for a check that something does NOT
#                                     happen meanwhile (the only fixed pause besides key holds)
#   run_dir NAME                      a fresh directory with the data files linked in
#   start_game DIR NAME [ARG]...      the game in DIR, stderr in $WORK/NAME.err, GAME_PID set
#   start_game_window DIR NAME [ARG]...  start_game, then WID set to its window once it is
#                                     viewable and focused
#   game_running, wait_game SECONDS, stop_game
#   wait_viewable [WINDOW] [SECONDS]  until the window is mapped with all its parents
#   focus_window [WINDOW]             gives the window the focus (through the window manager
#                                     when one runs) and waits until the X server has put it there
#   focus_away                        another window takes the focus (waited for until it has it)
#   focus_back                        the game's window takes it back, and the other window goes
#   start_wm                          openbox, waited for until its start-up is done; stopped on exit
#   search_window SECONDS ARG...      the first window found by xdotool search ARG..., retried
#   read_tree                         the window tree (xwininfo -root -tree); false when cut short
#   window_by_tree_name NAME SECONDS  a window's id by its exact (UTF-8) name from the window tree

# xwininfo prints UTF-8 window names (the message box's caption) only under a UTF-8 locale.
export LC_ALL=C.UTF-8
export SDL_AUDIODRIVER=dummy
WORK=$(mktemp -d "${TMPDIR:-/tmp}/pimble-e2e-XXXXXX")
GAME_PID=
GAME_STATUS=
WID=
WM_PID=
OTHER_PID=
failures=0

e2e_cleanup() {
    stop_game
    close_other
    stop_wm
    if [ -n "${PIMBLE_E2E_KEEP:-}" ]; then echo "kept $WORK"; else rm -rf "$WORK"; fi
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

wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -le "$deadline" ] || return 1
        sleep 0.1
    done
}

not() { ! "$@"; }
act_until() {
    local seconds=$1 action=$2
    shift 2
    if "$@"; then
        echo "      '$*' held already before '$action'" >&2
        return 1
    fi
    eval "$action"
    wait_until "$seconds" "$@" && return 0
    echo "      '$*' did not hold within $seconds s of '$action'" >&2
    return 1
}
hold() { timeout 10 xdotool keydown "$1"; sleep "${2:-0.3}"; timeout 10 xdotool keyup "$1"; }
tap() { timeout 10 xdotool key "$1"; }
observe() { sleep "$1"; }

shot() {
    local file=$WORK/$1.png window=${2:-$WID} deadline=$((SECONDS + 15))
    while :; do
        rm -f "$file"
        timeout 10 import -window "$window" "$file" 2>"$WORK/import.err" && [ -s "$file" ] && return 0
        [ "$SECONDS" -le "$deadline" ] || break
        sleep 0.2
    done
    cat "$WORK/import.err" >&2
    return 1
}

wait_shot_until() {
    local window=$WID
    if [ "$1" = -w ]; then window=$2; shift 2; fi
    local deadline=$((SECONDS + $1)) name=$2
    shift 2
    while :; do
        shot "$name" "$window" && "$@" && return 0
        [ "$SECONDS" -le "$deadline" ] || return 1
        sleep 0.1
    done
}

# Same pixels: ImageMagick counts the differing ones.
same_image() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# A game that runs changes something every frame (its creatures walk, a fade moves); one that
# merely lags behind on a busy machine stands still for a moment only. Still means unchanged
# over a whole second.
wait_still() {
    local name=$1 deadline=$((SECONDS + ${2:-10})) since
    shot "$name" || return 1
    since=$(now_ms)
    while :; do
        sleep 0.2
        shot "$name.next" || return 1
        if ! same_image "$WORK/$name.png" "$WORK/$name.next.png"; then
            mv "$WORK/$name.next.png" "$WORK/$name.png"
            since=$(now_ms)
        elif [ $(($(now_ms) - since)) -ge 1000 ]; then
            return 0
        fi
        [ "$SECONDS" -le "$deadline" ] || return 1
    done
}
# A menu takes a key once per press: a second press of the same key counts only once the game has
# read it released in between. A picture that changes after the menu showed (creatures walk
# behind the pause menu) proves a later pass, which read the key up.
wait_changed() {
    local name=$1
    shot "$name.before" || return 1
    wait_shot_until "${2:-10}" "$name" not same_image "$WORK/$name.before.png" "$WORK/$name.png"
}
now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((10#$t / 1000)); }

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

# The game leads a process group of its own, so stopping it also stops a message box it forked.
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

# search_window SECONDS ARG...: the first window xdotool's search with ARGs finds, searched again
# until one is found or SECONDS have passed. A search walks the whole window tree, and a window
# that goes meanwhile (a game that ended, a window manager's frame) ends it with an X error:
# measured, 10 of 1000 searches beside a churn of short-lived windows.
found_window() { FOUND=$(timeout 5 xdotool search "$@" 2>/dev/null | head -1) && [ -n "$FOUND" ]; }
search_window() {
    local seconds=$1 FOUND
    shift
    wait_until "$seconds" found_window "$@" && echo "$FOUND"
}
# read_tree: the window tree (xwininfo -root -tree); false when the read was cut short (like a
# search, it ends with an error when a window goes meanwhile): callers read again.
read_tree() { timeout 5 xwininfo -root -tree 2>/dev/null; }

# find_window: sets WID to the window of the game last started, waiting at most 30 s (once over
# 10 s, while another machine was being set up beside a stress run). The window has its name
# from its creation on, before it is mapped.
find_window() {
    WID=$(search_window 30 --all --pid "$GAME_PID" --name '^Pimbleroo$')
}

viewable() { timeout 5 xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
wait_viewable() { wait_until "${2:-20}" viewable "${1:-$WID}"; }

# has_focus WINDOW: the X server sends the keys to WINDOW (an id in decimal or 0x hex).
has_focus() { [ "$(timeout 5 xdotool getwindowfocus -f 2>/dev/null)" = "$(($1))" ]; }
wm_runs() { [ -n "$WM_PID" ]; }
focus_window() {
    local window=${1:-$WID} i
    for i in 1 2 3; do
        if wm_runs; then
            timeout 5 xdotool windowactivate --sync "$window" 2>/dev/null
        else
            timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
        fi
        wait_until 3 has_focus "$window" && return 0
    done
    return 1
}
# Another client window takes the focus: a window manager would give it straight back from the
# root window. A small one in the bottom right corner, clear of a centred game window.
focus_away() {
    local other
    xmessage -name pimble-other -buttons '' -geometry 40x30-0-0 '' 2>/dev/null &
    OTHER_PID=$!
    other=$(search_window 30 --classname '^pimble-other$')
    [ -n "$other" ] && wait_viewable "$other" && focus_window "$other"
}
# The game's window takes the focus back, and the other window goes.
focus_back() {
    local status
    focus_window
    status=$?
    close_other
    return $status
}
close_other() {
    [ -n "$OTHER_PID" ] || return 0
    kill "$OTHER_PID" 2>/dev/null
    wait "$OTHER_PID" 2>/dev/null
    OTHER_PID=
}

start_game_window() {
    start_game "$@"
    find_window && wait_viewable && focus_window
}

# Openbox claims the screen at the very start of its start-up, before it reads its configuration
# and enters its event loop; a window mapped in between can stay unmapped until some later
# event. Its --startup command runs once it is ready.
start_wm() {
    rm -f "$WORK/wm-ready"
    openbox --sm-disable --startup "touch '$WORK/wm-ready'" >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    wait_until 20 test -e "$WORK/wm-ready"
}
stop_wm() {
    [ -n "$WM_PID" ] || return 0
    kill "$WM_PID" 2>/dev/null
    wait "$WM_PID" 2>/dev/null
    WM_PID=
}

window_by_tree_name() {
    local name=$1 limit=$2 id i
    for ((i = 0; i < limit * 10; i++)); do
        id=$(read_tree | awk -v n="\"$name\"" 'index($0, n) {print $1; exit}')
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
