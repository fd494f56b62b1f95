#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# Runs a command against a private Xvfb server of its own and always takes the server down
# afterwards, so no test leaves a display, a lock file or a temporary directory behind.
# Usage: with_xvfb.sh WIDTHxHEIGHT SECONDS COMMAND [ARG]...
#   SECONDS bounds the command: it is sent SIGTERM then, and SIGKILL 5 s later.
set -u
size=$1 limit=$2
shift 2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/pimble-xvfb-XXXXXX")
xvfb_pid= display=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill -TERM "$xvfb_pid" 2>/dev/null
        for _ in $(seq 30); do kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
        if kill -0 "$xvfb_pid" 2>/dev/null; then
            kill -KILL "$xvfb_pid" 2>/dev/null
            wait "$xvfb_pid" 2>/dev/null
            # A killed server cannot remove its own lock and socket.
            if [ -n "$display" ] && [ "$(tr -d ' ' <"/tmp/.X$display-lock" 2>/dev/null)" = "$xvfb_pid" ]; then
                rm -f "/tmp/.X$display-lock" "/tmp/.X11-unix/X$display"
            fi
        fi
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# -displayfd: the server takes the first free display number and writes it to fd 3. -r: no
# auto-repeat, so a key held long by xdotool on a busy machine is still one press. -noreset:
# by default the server resets whenever its last client leaves, and a client connecting during
# that reset is refused (a game then fails at its window step; about 1 connection in 20 when
# two short-lived clients come and go side by side).
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -r -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    display=$(head -n 1 "$tmp/display" 2>/dev/null)
    [ -n "$display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$display" ]; then
    echo "with_xvfb: Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
fi
DISPLAY=":$display" timeout -k 5 "$limit" "$@"
