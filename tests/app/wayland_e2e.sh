#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The game on Wayland, with weston: on a compositor without an input seat (the headless backend)
# it ends with the window failure message instead of crashing inside SDL; on one with a seat (the
# X11 backend, inside the Xvfb of with_xvfb.sh) it plays, and Escape through the compositor ends
# it with exit code 0.
# Usage (inside an X server, see with_xvfb.sh): wayland_e2e.sh GAME_BINARY DATA_DIR
set -u
GAME=$1 DATA=$2
. "$(dirname "$0")/e2e_lib.sh"

runtime=$WORK/runtime
mkdir -m 700 "$runtime"
WESTON_PID=
stop_weston() {
    [ -n "$WESTON_PID" ] || return 0
    kill -TERM "$WESTON_PID" 2>/dev/null
    wait_until 3 bash -c "! kill -0 $WESTON_PID 2>/dev/null" || kill -KILL "$WESTON_PID" 2>/dev/null
    wait "$WESTON_PID" 2>/dev/null
    WESTON_PID=
}
trap 'stop_weston; e2e_cleanup' EXIT

# start_weston BACKEND SOCKET [ARG]...: a compositor of our own, its socket in our runtime directory.
start_weston() {
    local backend=$1 socket=$2
    shift 2
    XDG_RUNTIME_DIR=$runtime weston --backend="$backend" --socket="$socket" --idle-time=0 "$@" \
        >"$WORK/weston-$socket.log" 2>&1 &
    WESTON_PID=$!
    wait_until 10 test -S "$runtime/$socket"
}

# --- No seat: the headless backend. No X display either, so Wayland is all there is.
check "weston without a seat starts" start_weston headless-backend.so noseat
dir=$(run_dir noseat)
for driver in "" wayland; do
    (cd "$dir" && env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=noseat SDL_VIDEODRIVER="$driver" \
        timeout -k 5 20 "$GAME" 2>"$WORK/noseat.err")
    status=$?
    check "no seat, driver '${driver:-default}': no crash, the failed start's exit code 1 ($status)" test "$status" -eq 1
    check "no seat, driver '${driver:-default}': the window failure message" \
        grep -q "アプリケーションの初期化を失敗しました(´･ω･\`)" "$WORK/noseat.err"
    check "no seat, driver '${driver:-default}': the reason on stderr" grep -q "no input seat" "$WORK/noseat.err"
done
stop_weston

# --- A seat: weston in a window of the X server, the game on Wayland alone.
check "weston with a seat starts" start_weston x11-backend.so seat --use-pixman --width=800 --height=600
COMPOSITOR=$(window_by_tree_name "Weston Compositor" 10)
check "weston's window is there" test -n "$COMPOSITOR"
# The compositor's picture below its panel (whose clock changes by itself).
desktop() { timeout 20 import -window "$COMPOSITOR" -crop 800x540+0+60 +repage "$WORK/$1.png"; }
shows_a_window() { desktop now && ! compare -metric AE "$WORK/empty.png" "$WORK/now.png" null: 2>/dev/null; }
# The empty desktop, once weston has drawn it: two pictures half a second apart agree.
settled() { desktop empty && sleep 0.5 && desktop again && compare -metric AE "$WORK/empty.png" "$WORK/again.png" null: 2>/dev/null; }
[ -n "$COMPOSITOR" ] && check "weston has drawn its desktop" wait_until 10 settled
dir=$(run_dir seat)
(cd "$dir" && exec env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=seat SDL_VIDEODRIVER=wayland \
    setsid "$GAME" 2>"$WORK/seat.err") &
GAME_PID=$!
check "with a seat the game shows its window on Wayland" wait_until 20 shows_a_window
check "with a seat the game runs" game_running
[ -n "$COMPOSITOR" ] && timeout 5 xdotool windowfocus --sync "$COMPOSITOR"
hold Escape
wait_game 10
check "Escape, through the compositor, ends the game with exit code 0 ($GAME_STATUS)" test "$GAME_STATUS" = 0
check "no failure message" bash -c "! grep -q 初期化失敗 '$WORK/seat.err'"
finish
