#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# How light the game is, in one run on one private Xvfb, beside two small SDL games from Debian
# (ri-li and lbreakout2) where they are installed: the first frame, the resident memory at the
# title 30 s after start and its peak, the CPU of the program and the X server together at the
# title (and in play, for the game), the sound server's CPU over the same time (when one runs;
# otherwise SDL's dummy driver plays to nowhere), wake-ups a second (every thread of the
# program; its audio thread alone), and for the game an effect's latency (median and worst of 50
# cues at random moments, from the cue to the hand-over of the buffer that starts it, plus the
# limiter's delay and the buffer the device reports: bench/sound/effect_latency on the game's
# own sound system) and the time from start to its music heard, with an empty cache of rendered
# music and with a filled one (runs of their own through SDL's disk driver, `startup_figures`).
# A benchmark, not a test: it prints a table.
#   bench/app/light_figures.sh [BUILD_DIR] [SECONDS_PER_ROW] [SOUND_FONT]
# LIGHT_CACHE=filled measures the game on a filled cache of rendered music (default: empty).
# FIRST_FRAME_PROBE names another build's startup_figures (to measure an older game with it);
# SOUND_SERVER_PID names the sound server when more than one runs (a private one, say).
set -u
build=$(realpath "${1:-build}")
seconds=${2:-10}
font=${3:-}
game=$build/pimbleroo/pimbleroo
probe=${FIRST_FRAME_PROBE:-$build/bench/app/startup_figures}
latency_probe=$build/bench/sound/effect_latency
[ -x "$game" ] || { echo "light_figures: no game at $game (build first)" >&2; exit 1; }
for tool in "$probe" "$latency_probe"; do
    [ -x "$tool" ] || { echo "light_figures: no $tool (build the bench targets)" >&2; exit 1; }
done
for tool in Xvfb xdotool openbox; do
    command -v "$tool" >/dev/null || { echo "light_figures: $tool is missing (scripts/setup-debian)" >&2; exit 1; }
done
export LC_ALL=C.UTF-8
server_pid=${SOUND_SERVER_PID:-$(pgrep -x -n pulseaudio || pgrep -x -n pipewire-pulse || pgrep -x -n pipewire || true)}
# The programs run with a HOME of their own, where a PulseAudio client would look for the
# server's socket and cookie: both are named here, as this HOME finds them.
if [ -z "${PULSE_SERVER:-}" ] && command -v pactl >/dev/null; then
    socket=$(pactl info 2>/dev/null | sed -n 's/^Server String: //p')
    [ -z "$socket" ] || export PULSE_SERVER=unix:$socket
fi
if [ -z "${PULSE_COOKIE:-}" ] && [ -r "$HOME/.config/pulse/cookie" ]; then export PULSE_COOKIE=$HOME/.config/pulse/cookie; fi
if [ -z "$server_pid" ]; then
    export SDL_AUDIODRIVER=dummy
    echo "no sound server runs: SDL's dummy driver plays to nowhere (its own timing), no server share"
fi

. "$(dirname "$0")/private_desktop.sh" light
hz=$(getconf CLK_TCK)
# wakeups PID [THREAD_NAME_PATTERN]: voluntary context switches of its threads so far.
wakeups() {
    local task sum=0 n
    for task in /proc/"$1"/task/*; do
        [ -z "${2:-}" ] || grep -q -E "$2" "$task/comm" 2>/dev/null || continue
        n=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status" 2>/dev/null)
        sum=$((sum + ${n:-0}))
    done
    echo "$sum"
}
memory_mb() { awk -v field="$2:" '$1 == field {printf "%.1f", $2 / 1024}' "/proc/$1/status" 2>/dev/null; }
# measure PID: "total program X server wakeups audio-wakeups" over the next $seconds.
measure() {
    local a0 x0 s0 w0 v0 t0 a1 x1 s1 w1 v1 t1
    a0=$(ticks "$1") x0=$(ticks "$xvfb_pid") s0=$(ticks "${server_pid:-0}") w0=$(wakeups "$1")
    v0=$(wakeups "$1" '^SDLAudio') t0=$(date +%s.%N)
    sleep "$seconds"
    a1=$(ticks "$1") x1=$(ticks "$xvfb_pid") s1=$(ticks "${server_pid:-0}") w1=$(wakeups "$1")
    v1=$(wakeups "$1" '^SDLAudio') t1=$(date +%s.%N)
    awk -v a="$((a1 - a0))" -v x="$((x1 - x0))" -v s="$((s1 - s0))" -v w="$((w1 - w0))" -v v="$((v1 - v0))" \
        -v hz="$hz" -v t0="$t0" -v t1="$t1" -v server="${server_pid:-}" 'BEGIN {
            t = t1 - t0
            printf "%.1f %.1f %.1f %s %.0f %.0f\n", 100 * (a + x) / hz / t, 100 * a / hz / t, 100 * x / hz / t,
                (server == "" ? "-" : sprintf("%.1f", 100 * s / hz / t)), w / t, v / t
        }'
}
key() { timeout 10 xdotool keydown "$1"; sleep 0.3; timeout 10 xdotool keyup "$1"; }

# The effects' latency first, alone on the machine's sound: "median/worst" in ms.
latency=$(cd "$tmp" && SOUND_SERVER_PID=${server_pid:-} "$latency_probe" "$build/pimbleroo" 50 2>>"$tmp/latency.err" |
    awk 'END {if (NF == 7 && $7 ~ /^[0-9.]+$/) print $6 "/" $7}')
[ -n "$latency" ] || { latency="-"; echo "the effect latency probe failed: $(tail -1 "$tmp/latency.err")"; }

# music_heard empty|filled: milliseconds from start to the game's first music sample (its own run).
music_heard() {
    local fontPath=
    [ -z "$font" ] || fontPath=$(realpath "$font")
    "$probe" "$game" "$build/pimbleroo" "$fontPath" 1 "$1" 2>>"$tmp/music.err" | awk 'NR == 2 {print $(NF - 2)}'
}

printf '%-22s %8s %9s %8s %17s %7s %7s %7s %8s %8s %9s %19s\n' "" "first" "memory" "peak" "CPU % of a core:" "" "" \
    "sound" "wake-ups" "audio" "effect ms" "music heard ms"
printf '%-22s %8s %9s %8s %9s %7s %7s %7s %8s %8s %9s %19s\n' "program" "frame ms" "at 30 s" "MB" "prog + X" "prog" "X" \
    "server" "a second" "thread" "med/worst" "cache empty/filled"
row() {  # row NAME FIRST_MS RSS PEAK "measure output" [EFFECT_LATENCY [MUSIC_HEARD]]
    local t p x s w v
    read -r t p x s w v <<<"$5"
    printf '%-22s %8s %9s %8s %9s %7s %7s %7s %8s %8s %9s %19s\n' "$1" "$2" "$3" "$4" "$t" "$p" "$x" "$s" "$w" "$v" \
        "${6:--}" "${7:--}"
}

# run NAME DIR EFFECT_LATENCY MUSIC_HEARD COMMAND...: first frame, then the memory 30 s after
# start and the title's figures.
run() {
    local name=$1 dir=$2 effects=$3 music=$4 start first pid rest
    shift 4
    start=$(date +%s.%N)
    read -r first pid < <(cd "$dir" && HOME=$tmp/home exec "$probe" --first-frame "$@" 2>>"$tmp/$name.err")
    app_pid=$pid
    rest=$(awk -v s="$start" -v n="$(date +%s.%N)" 'BEGIN {r = 30 - (n - s); print (r > 0 ? r : 0)}')
    sleep "$rest"
    local rss peak figures
    rss=$(memory_mb "$pid" VmRSS)
    figures=$(measure "$pid")
    peak=$(memory_mb "$pid" VmHWM)
    row "$name (title)" "$first" "$rss" "$peak" "$figures" "$effects" "$music"
}

mkdir -p "$tmp/home"
for peer in /usr/games/ri-li /usr/games/lbreakout2; do
    [ -x "$peer" ] || { echo "$(basename "$peer"): not installed"; continue; }
    run "$(basename "$peer")" "$tmp/home" - - "$peer"
    { stop "$app_pid"; } 2>/dev/null  # ri-li may crash on SIGTERM; that is not ours to report
    app_pid=
done

# The game in a fresh directory of its own (default settings, not a first start, no high score).
dir=$tmp/game
mkdir -p "$dir"
for f in "$build"/pimbleroo/*.png "$build"/pimbleroo/*.mid "$build"/pimbleroo/*.wav; do ln -s "$f" "$dir/"; done
: >"$dir/settings.txt"
fontArgs=()
[ -z "$font" ] || fontArgs=(--sound-font "$(realpath "$font")")
heard="$(music_heard empty)/$(music_heard filled)"
# Its music's cache of its own, empty: the memory and the CPU are those of a first start. With
# LIGHT_CACHE=filled a run before fills it (up to two minutes), as on any later start.
export XDG_CACHE_HOME=$tmp/cache
if [ "${LIGHT_CACHE:-empty}" = filled ]; then
    (cd "$dir" && SDL_AUDIODRIVER=dummy exec setsid "$game" --settings-dir "$dir" "${fontArgs[@]}" \
        2>>"$tmp/fill.err") &
    app_pid=$!
    for _ in $(seq 1200); do
        whole=$(find "$tmp/cache/pimbleroo/music" -name '*.pcm' 2>/dev/null | wc -l)
        underway=$(find "$tmp/cache/pimbleroo/music" -name '*.pcm.*' 2>/dev/null | wc -l)
        [ "$whole" = 4 ] && [ "$underway" = 0 ] && break
        sleep 0.1
    done
    stop "$app_pid"
    app_pid=
    echo "the music's cache filled by a run before: $(find "$tmp/cache/pimbleroo/music" -name '*.pcm' | wc -l) pieces"
fi
run pimbleroo "$dir" "$latency" "$heard" "$game" --settings-dir "$dir" "${fontArgs[@]}"
key Return
sleep 3
row "pimbleroo (play)" "" "$(memory_mb "$app_pid" VmRSS)" "" "$(measure "$app_pid")"
echo "pimbleroo's peak memory by the end: $(memory_mb "$app_pid" VmHWM) MB"
stop "$app_pid"
app_pid=
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $seconds s a row"
