#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# A game played in the window is recorded, and the recording plays back to the same state in
# the window (8 times as fast) and in the simulator; bad files are refused before any window.
# Usage (inside an X server, see with_xvfb.sh): replay_e2e.sh GAME_BINARY DATA_DIR SIMULATOR
set -u
GAME=$1 DATA=$2 SIM=$3
. "$(dirname "$0")/e2e_lib.sh"

dir=$(run_dir record)
start_game_window "$dir" record
check "the window appears" test -n "$WID"
[ -n "$WID" ] || finish
sleep 1
# A busy machine: two spinning processes make the frame intervals uneven while the game is played.
busy=()
for _ in 1 2; do
    timeout -k 1 15 bash -c 'while :; do :; done' &
    busy+=($!)
done
hold Return
sleep 1.5
for key in Right Down Left Up Right Down; do hold $key 0.6; done
# Another window takes the focus for a moment: the recording must carry that too.
ROOT=$(xwininfo -root | awk '/Window id:/ {print $4}')
timeout 5 xdotool windowfocus "$ROOT"
sleep 0.7
timeout 5 xdotool windowfocus --sync "$WID"
for key in Left Up; do hold $key 0.5; done
# Pause, Quit: back on the title, which ends the game's recording.
hold Return
sleep 0.3
hold Down
hold Return
sleep 1.5
kill "${busy[@]}" 2>/dev/null
wait "${busy[@]}" 2>/dev/null
hold Escape
wait_game 10
check "the recorded game ends with exit code 0" test "$GAME_STATUS" = 0
check "nothing on stderr while recording" test ! -s "$WORK/record.err"

shopt -s nullglob
recordings=("$dir"/replays/*.pimrec)
check "one recording in replays/ (${#recordings[@]})" test "${#recordings[@]}" -eq 1
[ "${#recordings[@]}" -eq 1 ] || finish
rec=${recordings[0]}
name=$(basename "$rec")
check "named by date, time and score ($name)" \
    bash -c "[[ '$name' =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}_score-(0|[0-9]*00)\.pimrec$ ]]"
echo "info  recording of a short game: $(stat -c %s "$rec") bytes"

start_game "$dir" replay --replay "$rec" --replay-speed 8
wait_game 60
check "the replay ends by itself with exit code 0 ($GAME_STATUS)" test "$GAME_STATUS" = 0
check "the replay says the final state matches" grep -q "final state matches the recording" "$WORK/replay.err"
check "a replay records nothing" test "$(ls "$dir"/replays | wc -l)" -eq 1
check "a replay writes no high.dat" test ! -e "$dir/high.dat"

sim_out=$(timeout -k 5 60 "$SIM" --replay "$rec")
sim_status=$?
check "the simulator replays the same file to the same state ($sim_out)" \
    bash -c "[ $sim_status -eq 0 ] && grep -q ': match' <<<'$sim_out'"

# Escape ends a playback at normal speed; nothing is compared.
start_game_window "$dir" escape --replay "$rec"
sleep 1.5
hold Escape
wait_game 10
check "Escape ends a playback with exit code 0" test "$GAME_STATUS" = 0
check "and says where it stopped" grep -q "stopped at pass" "$WORK/escape.err"

# Files that cannot be played: one line naming the file, exit code 2, no window.
head -c 40 "$rec" >"$WORK/cut.pimrec"
printf 'hello, world\n' >"$WORK/foreign.pimrec"
for bad in "$WORK/cut.pimrec" "$WORK/foreign.pimrec" "$WORK/missing.pimrec"; do
    (cd "$dir" && timeout -k 5 20 "$GAME" --replay "$bad" 2>"$WORK/bad.err")
    status=$?
    check "$(basename "$bad"): exit code 2 and one line naming the file: $(head -c 120 "$WORK/bad.err")" \
        bash -c "[ $status -eq 2 ] && [ \$(wc -l <'$WORK/bad.err') -eq 1 ] && grep -qF '$bad' '$WORK/bad.err'"
done
finish
