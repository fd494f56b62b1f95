#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# CPU share of one core used by the game and its X server together, in one run on one private
# Xvfb of 1920 x 1080: at the title, in play, in the pause menu and in play fullscreen at 2x,
# against two small SDL arcade games from Debian at their title screens (ri-li, lbreakout2; they
# are installed with apt-get when missing). A benchmark, not a test: it prints a table.
#   bench/app/cpu_table.sh [BUILD_DIR] [SECONDS_PER_ROW] [ROUNDS]
# Other work on the machine shows in the figures: the load average is printed with them.
set -u
build=$(realpath "${1:-build}")
seconds=${2:-10}
rounds=${3:-1}
game=$build/pimbleroo/pimbleroo
[ -x "$game" ] || { echo "cpu_table: no game at $game (build first)" >&2; exit 1; }
for tool in Xvfb xdotool openbox xwininfo; do
    command -v "$tool" >/dev/null || { echo "cpu_table: $tool is missing (scripts/setup-debian)" >&2; exit 1; }
done
peers=(/usr/games/ri-li /usr/games/lbreakout2)
if [ ! -x "${peers[0]}" ] || [ ! -x "${peers[1]}" ]; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=600 \
        install --no-install-recommends ri-li lbreakout2 >/dev/null || { echo "cpu_table: cannot install the peers" >&2; exit 1; }
fi

export LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy
. "$(dirname "$0")/private_desktop.sh" cpu
hz=$(getconf CLK_TCK)
# share PID: % of one core used by PID and the X server together over the next $seconds.
share() {
    local a0 x0 a1 x1 t0 t1
    a0=$(ticks "$1") x0=$(ticks "$xvfb_pid") t0=$(date +%s.%N)
    sleep "$seconds"
    a1=$(ticks "$1") x1=$(ticks "$xvfb_pid") t1=$(date +%s.%N)
    awk -v a="$((a1 - a0))" -v x="$((x1 - x0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
        'BEGIN {t = t1 - t0; printf "%.1f %.1f %.1f\n", 100 * (a + x) / hz / t, 100 * a / hz / t, 100 * x / hz / t}'
}
key() { timeout 10 xdotool keydown "$1"; sleep 0.3; timeout 10 xdotool keyup "$1"; }
window_of() { timeout 10 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -1; }

declare -A total
row() {  # row NAME "total game X"
    local name=$1 t g x
    read -r t g x <<<"$2"
    printf '%-34s %7s %7s %7s\n' "$name" "$t" "$g" "$x"
    total[$name]=$t
}

run_peers() {
    local peer
    for peer in "${peers[@]}"; do
        mkdir -p "$tmp/home"
        (cd "$tmp/home" && HOME=$tmp/home exec setsid "$peer" >/dev/null 2>&1) &
        app_pid=$!
        window_of "$app_pid" >/dev/null
        sleep 4
        row "$(basename "$peer") (title)" "$(share "$app_pid")"
        { stop "$app_pid"; } 2>/dev/null  # ri-li may crash on SIGTERM; that is not ours to report
        app_pid=
    done
}

game_dir() {  # a fresh directory with the data files (default settings, no high score)
    local dir=$tmp/game f
    rm -rf "$dir"
    mkdir -p "$dir"
    for f in "$build"/pimbleroo/*.png "$build"/pimbleroo/*.mid "$build"/pimbleroo/*.wav; do ln -s "$f" "$dir/"; done
    # An empty settings file: the defaults, and not a first start (that would show How to play).
    : >"$dir/settings.txt"
    echo "$dir"
}

run_game() {
    local dir wid start first
    dir=$(game_dir)
    start=$(date +%s%N)
    (cd "$dir" && exec setsid "$game" 2>"$tmp/game.err") &
    app_pid=$!
    wid=$(window_of "$app_pid")
    first=$(( ($(date +%s%N) - start) / 1000000 ))
    sleep 2
    row "Pimbleroo title" "$(share "$app_pid")"
    key Return
    sleep 3
    row "Pimbleroo play (window 1x)" "$(share "$app_pid")"
    echo "  resident memory while playing: $(awk '/VmRSS/ {print $2, $3}' "/proc/$app_pid/status")"
    key Return
    sleep 1
    row "Pimbleroo pause menu" "$(share "$app_pid")"
    key F11
    sleep 1
    key Return
    sleep 2
    row "Pimbleroo play (fullscreen 2x)" "$(share "$app_pid")"
    echo "  window visible ${first} ms after start (xdotool search, upper bound of the first frame)"
    key Escape
    sleep 0.5
    stop "$app_pid"
    app_pid=
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); $seconds s a row; % of one core"
for ((r = 1; r <= rounds; r++)); do
    printf '%-34s %7s %7s %7s\n' "round $r" "total" "program" "X"
    run_peers
    run_game
    better=$(awk -v a="${total[ri-li (title)]}" -v b="${total[lbreakout2 (title)]}" 'BEGIN {print (a < b ? a : b)}')
    ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }
    echo "  better peer ${better} %"
    echo "  title / better peer:            $(ratio "${total[Pimbleroo title]}" "$better")  (target <= 0.5)"
    echo "  pause / better peer:            $(ratio "${total[Pimbleroo pause menu]}" "$better")  (target <= 0.5)"
    echo "  play / better peer:             $(ratio "${total[Pimbleroo play (window 1x)]}" "$better")  (target <= 1)"
    echo "  fullscreen 2x / windowed play:  $(ratio "${total[Pimbleroo play (fullscreen 2x)]}" "${total[Pimbleroo play (window 1x)]}")  (target <= 2)"
done
# For reference: the title without the music synthesizer, and the start-up time as the loop
# itself sees it (bench/app/loop_rate).
dir=$(game_dir)
(cd "$dir" && exec setsid "$game" --no-sound 2>/dev/null) &
app_pid=$!
window_of "$app_pid" >/dev/null
sleep 2
row "Pimbleroo title, --no-sound" "$(share "$app_pid")"
stop "$app_pid"
app_pid=
if [ -x "$build/bench/app/loop_rate" ]; then
    (cd "$(game_dir)" && timeout 20 "$build/bench/app/loop_rate" 1 | sed 's/^/  loop_rate: /')
fi
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
