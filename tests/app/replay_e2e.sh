#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# A game played in the window is recorded, and the recording plays back to the same state in
# the window (8 times as fast) and in the simulator; bad files are refused before any window.
# Usage (inside an X server, see with_xvfb.sh): replay_e2e.sh GAME_BINARY DATA_DIR SIMULATOR SHOT_PROBE
set -u
GAME=$1 DATA=$2 SIM=$3 PROBE=$4
ATLAS=$DATA/bitmap.png
. "$(dirname "$0")/e2e_lib.sh"
# shows SHOT REGION X Y: the atlas picture at (X, Y) at full brightness (no fade on).
shows() { "$PROBE" match "$ATLAS" "$WORK/$1.png" "$2" "$3" "$4" >/dev/null; }
# Keys reach a menu only once it is drawn whole; the game's own recording is the same whatever
# the timing of the keys, but a key lost on the wrong screen would leave no game to record.
step_to() {  # step_to WHAT SHOT REGION X Y: waits until the screen shows it; a failed check if not
    local what=$1
    shift
    check "recording: $what" wait_shot_until 15 "$1" shows "$@"
}

dir=$(run_dir record)
start_game_window "$dir" record
check "the window appears" test -n "$WID"
[ -n "$WID" ] || finish
step_to "the title" title TitleLogo 48 76
# A busy machine: two spinning processes make the frame intervals uneven while the game is played.
busy=()
for _ in 1 2; do
    timeout -k 1 15 bash -c 'while :; do :; done' &
    busy+=($!)
done
hold Return
step_to "Return starts stage 1" play SmallDigit1 46 30
for key in Right Down Left Up Right Down; do hold $key 0.6; done
# Another window takes the focus for a while: the recording must carry that too. The game has
# noticed once it stands still, and has the focus back once it moves again.
focus_away
wait_still away
focus_back
check "recording: the game runs again with the focus back" wait_shot_until 10 back not same_image "$WORK/away.png" "$WORK/back.png"
for key in Left Up; do hold $key 0.5; done
# Pause, Quit: back on the title, which ends the game's recording.
hold Return
step_to "Return pauses" pause PauseHeading 159 148
hold Down
step_to "Down moves the cursor to Quit" pause_quit MenuCursor 100 268
hold Return
step_to "Quit goes back to the title" title_again TitleLogo 48 76
kill "${busy[@]}" 2>/dev/null
wait "${busy[@]}" 2>/dev/null
hold Escape
wait_game 10
check "the recorded game ends with exit code 0" test "$GAME_STATUS" = 0
check "nothing on stderr while recording" test ! -s "$WORK/record.err"
# The recorded game keeps a best it made (the walk may have scored); its replay must leave
# high.dat just as the recorded game left it.
had_best=no
[ -e "$dir/high.dat" ] && { had_best=yes; cp "$dir/high.dat" "$WORK/high.dat.recorded"; }
high_dat_as_recorded() {
    if [ "$had_best" = yes ]; then cmp -s "$dir/high.dat" "$WORK/high.dat.recorded"; else test ! -e "$dir/high.dat"; fi
}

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
check "the replay leaves high.dat as the recorded game left it (one there: $had_best)" high_dat_as_recorded

sim_out=$(timeout -k 5 60 "$SIM" --replay "$rec")
sim_status=$?
check "the simulator replays the same file to the same state ($sim_out)" \
    bash -c "[ $sim_status -eq 0 ] && grep -q ': match' <<<'$sim_out'"

# Escape ends a playback at normal speed; nothing is compared.
started=yes
start_game_window "$dir" escape --replay "$rec" || started=no
hold Escape
focus_then=$(timeout 5 xdotool getwindowfocus -f 2>/dev/null)
wait_game 10
# Once in a fresh root beside the stress load this failed, its stderr saying where it stopped: what
# the test saw then. A playback still running 10 s after the Escape gets SIGTERM and ends with 0
# by itself; 137 means it was still running 3 s later and was killed.
[ "$GAME_STATUS" = 0 ] || echo "info  escape playback: window ${WID:-none}, found and focused: $started," \
    "the focus after the Escape: $focus_then, exit status: $GAME_STATUS," \
    "stderr: $(tr '\n' ' ' <"$WORK/escape.err" | head -c 400)"
check "Escape ends a playback with exit code 0" test "$GAME_STATUS" = 0
check "and says where it stopped" grep -q "stopped at pass" "$WORK/escape.err"

# Files that cannot be played: one line naming the file, exit code 2, no window; in the
# simulator too. A FIFO is never waited for.
head -c 40 "$rec" >"$WORK/cut.pimrec"
printf 'hello, world\n' >"$WORK/foreign.pimrec"
mkfifo "$WORK/fifo.pimrec"
mkdir "$WORK/folder.pimrec"
for bad in "$WORK/cut.pimrec" "$WORK/foreign.pimrec" "$WORK/missing.pimrec" "$WORK/fifo.pimrec" \
    "$WORK/folder.pimrec" /dev/zero; do
    (cd "$dir" && timeout -k 5 20 "$GAME" --replay "$bad" 2>"$WORK/bad.err")
    status=$?
    check "$(basename "$bad"): exit code 2 and one line naming the file: $(head -c 120 "$WORK/bad.err")" \
        bash -c "[ $status -eq 2 ] && [ \$(wc -l <'$WORK/bad.err') -eq 1 ] && grep -qF '$bad' '$WORK/bad.err'"
    timeout -k 5 20 "$SIM" --replay "$bad" 2>"$WORK/bad.err"
    status=$?
    check "$(basename "$bad") in the simulator: exit code 2: $(head -c 120 "$WORK/bad.err")" \
        bash -c "[ $status -eq 2 ] && grep -qF '$bad' '$WORK/bad.err'"
done
finish
