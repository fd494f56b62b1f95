#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# An effect's latency against the wake-ups of sound, by the audio device's buffer: the game's
# sound system (bench/sound/effect_latency) on a PulseAudio server of its own (a null sink, a
# socket in a scratch directory, ended with the script and by itself within the hour), then on
# SDL's dummy driver, which wakes once a buffer. A benchmark, not a test: it prints tables.
#   bench/sound/latency_table.sh [BUILD_DIR] [CUES] [DEVICE_FRAMES...]   (installs pulseaudio if missing)
set -u
build=$(realpath "${1:-build}")
cues=${2:-50}
shift 2 2>/dev/null || shift $#
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(512 1024 1536 2048 4096)
probe=$build/bench/sound/effect_latency
[ -x "$probe" ] || { echo "latency_table: no $probe (build the bench targets)" >&2; exit 1; }
# The sound server only this benchmark needs, from Debian where it is missing (not part of the set-up:
# the game and its tests never need one).
if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
    as_root=()
    [ "$(id -u)" = 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get install -y --no-install-recommends pulseaudio pulseaudio-utils >/dev/null \
        || { echo "latency_table: could not install pulseaudio" >&2; exit 1; }
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pimble-latency-XXXXXX")
server=
finish() {
    [ -z "$server" ] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }
    rm -rf "$scratch"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

mkdir -p "$scratch/home" "$scratch/run"
HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run PULSE_RUNTIME_PATH=$scratch/run PULSE_STATE_PATH=$scratch/home \
    timeout 3600 pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
    --load="module-null-sink sink_name=nowhere" \
    --load="module-native-protocol-unix socket=$scratch/native auth-anonymous=1" 2>"$scratch/server.log" &
server=$!
export PULSE_SERVER=unix:$scratch/native
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "latency_table: the server did not start: $(tail -1 "$scratch/server.log")" >&2; exit 1; }
# timeout's child is the server itself.
server_pid=$(pgrep -P "$server" -x pulseaudio)

echo "PulseAudio $(pulseaudio --version | awk '{print $2}') of our own (null sink), SDL's pulseaudio driver;" \
    "load average $(cut -d' ' -f1-3 /proc/loadavg)"
# One size at a time, with what the server says of the stream while the music plays.
header=3
for frames in "${sizes[@]}"; do
    SDL_AUDIODRIVER=pulseaudio SOUND_SERVER_PID=$server_pid "$probe" "$build/pimbleroo" "$cues" "$frames" \
        >"$scratch/row" &
    probe_pid=$!
    sleep 4
    reported=$(pactl list sink-inputs | awk '/Buffer Latency|Sink Latency/ {printf "%s %.1f ms  ", $1, $3 / 1000}')
    wait "$probe_pid"
    tail -n "+$((4 - header))" "$scratch/row"
    header=0
    echo "          the server: ${reported:-no stream seen}"
done
echo
echo "SDL's dummy driver (no server; one callback a buffer); load average $(cut -d' ' -f1-3 /proc/loadavg)"
SDL_AUDIODRIVER=dummy "$probe" "$build/pimbleroo" "$cues" "${sizes[@]}"
