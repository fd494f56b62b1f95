# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# Sourced by the desktop benchmarks: a scratch directory $tmp, a private Xvfb of 1920 x 1080 with
# openbox on it (as on any desktop: fullscreen is the window manager's business), and `stop PID`
# for the programs they start in process groups of their own (setsid), all cleaned up on exit.
# The caller sets app_pid to the program it measures; `ticks PID` reads its CPU time in clock
# ticks.
#   . bench/app/private_desktop.sh NAME     (NAME names the scratch directory)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/pimble-$1-XXXXXX")
xvfb_pid= wm_pid= app_pid=
stop() {  # stop PID: SIGTERM to its process group, SIGKILL after 3 s
    local pid=$1 i
    [ -n "$pid" ] || return 0
    kill -TERM -- "-$pid" 2>/dev/null
    for i in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}
cleanup() {
    stop "$app_pid"
    stop "$wm_pid"
    stop "$xvfb_pid"
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$tmp/display")"
setsid openbox --sm-disable >"$tmp/wm.log" 2>&1 &
wm_pid=$!
sleep 1

ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
