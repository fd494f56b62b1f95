#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# A new best made during a stage survives Escape, and a second instance of the game in the same
# directory, quitting later with a lower best, keeps it. The real game under Xvfb; the player
# walks to the paint pickups along the maze (shot_probe route) until it has scored.
# Usage (inside an X server, see with_xvfb.sh): best_score_e2e.sh GAME_BINARY DATA_DIR SHOT_PROBE
set -u
GAME=$1 DATA=$2 PROBE=$3
ATLAS=$DATA/bitmap.png HELP=$DATA/help.png
. "$(dirname "$0")/e2e_lib.sh"
stored() { od -An -tu1 "$1" | awk '{print $1 * 256 + $2, NF}'; }  # value and byte count
other_pid=
trap 'stop_game; [ -n "$other_pid" ] && { GAME_PID=$other_pid; stop_game; }; e2e_cleanup' EXIT

dir=$(run_dir best)
printf '\x00\x00' >"$dir/high.dat"

# Both windows stand centred, one over the other: the one acted on goes on top, with the focus.
to_front() { timeout 5 xdotool windowraise "$WID" && focus_window; }
title_shown() { "$PROBE" match "$ATLAS" "$WORK/$1.png" TitleLogo 48 76 >/dev/null; }

# The other instance, on its title screen with the best it read: 0.
start_game_window "$dir" other
check "the other instance's window appears" test -n "$WID"
other_pid=$GAME_PID other_wid=$WID

# This one plays.
start_game_window "$dir" player
check "the playing instance's window appears" test -n "$WID"
[ -n "$WID" ] || finish
to_front
# Keys reach the menu once the title is drawn at full brightness (its fade-in runs with the focus).
wait_shot_until 15 title title_shown title
hold Return
check "Return starts stage 1" wait_shot_until 10 play "$PROBE" match "$ATLAS" "$WORK/play.png" SmallDigit1 46 30

game_over_shown() { "$PROBE" match "$ATLAS" "$WORK/$1.png" GameOverMessage 122 106 >/dev/null; }
# Return ends the game over only once its message has stood a while: pressed until it goes.
leave_game_over() {
    shot left && game_over_shown left || return 0
    hold Return
    wait_shot_until 2 left not game_over_shown left
}
# The results card that follows: Return on it goes on to the title.
past_card() {
    shot past || return 1
    title_shown past && return 0
    "$PROBE" results "$HELP" "$WORK/past.png" >/dev/null && hold Return
    return 1
}

# Walk to the pickups (one appears every 5 s) until the score moves; at most 150 s. The walk
# heeds no creature, and on a busy machine it may lose every life first: then a new game.
score=0000000 games=1
deadline=$((SECONDS + 150))
while [ "$SECONDS" -lt "$deadline" ]; do
    shot now || continue
    score=$("$PROBE" number "$ATLAS" "$WORK/now.png" 308 30 7)
    [[ "$score" =~ ^[0-9]{7}$ ]] && [ "$score" != 0000000 ] && break
    if game_over_shown now; then
        wait_until 10 leave_game_over
        wait_until 15 past_card
        wait_shot_until 15 title title_shown title
        tap Up  # the cursor on Start
        hold Return
        wait_shot_until 10 play "$PROBE" match "$ATLAS" "$WORK/play.png" SmallDigit1 46 30
        games=$((games + 1))
        continue
    fi
    key=$("$PROBE" route "$ATLAS" "$WORK/now.png" 1)
    # No pickup yet: look again a little later (they come every 5 s).
    if [ "$key" != none ]; then hold "$key" 0.12; else sleep 0.2; fi
done
echo "info  games played to score: $games; lives shown: $("$PROBE" lives "$ATLAS" "$WORK/now.png")"
check "the player scored ($score)" bash -c "[[ '$score' =~ ^[0-9]{7}$ ]] && [ '$score' != 0000000 ]"
cp "$WORK/now.png" "$WORK/scored.png"
"$PROBE" match "$ATLAS" "$WORK/scored.png" SmallDigit1 46 30 >/dev/null
check "the score came mid-stage: stage 1 still plays" test $? -eq 0
best=$("$PROBE" number "$ATLAS" "$WORK/scored.png" 508 30 7)
check "the shown best follows the score ($best)" test "$best" = "$score"
check "no save point was reached: high.dat still holds 0" test "$(stored "$dir/high.dat")" = "0 2"

hold Escape
wait_game 10
check "Escape ends the game with exit code 0" test "$GAME_STATUS" = 0
read -r saved bytes < <(stored "$dir/high.dat")
shown=0  # the screen shows the score times 100
[[ "$score" =~ ^[0-9]{7}$ ]] && shown=$((10#$score / 100))
check "the new best survived Escape: high.dat holds $saved (shown $shown), 2 bytes" \
    bash -c "[ '$bytes' = 2 ] && [ '$saved' -ge $shown ] && [ '$saved' -gt 0 ]"
check "no temporary file is left" test -z "$(ls -A "$dir" | grep '^high\.dat.')"
# The game left by Escape is in the records with its final score (the best now on file: it may
# have scored again after the shot above), and --records prints it.
check "records.txt holds the game, $((saved * 100)) points" grep -q "^$((saved * 100)) [0-9]* " "$dir/records.txt"
check "--records prints it first" \
    bash -c "cd '$dir' && '$GAME' --records | grep -q '^ 1\. $(printf %07d $((saved * 100))) '"

# The other instance read 0 and quits now: the larger best stays.
GAME_PID=$other_pid WID=$other_wid
other_pid=
to_front
hold Escape
wait_game 10
check "the other instance ends with exit code 0" test "$GAME_STATUS" = 0
check "the other instance's quit keeps the larger best ($(stored "$dir/high.dat"))" \
    test "$(stored "$dir/high.dat")" = "$saved 2"
check "nothing on stderr" bash -c "! test -s '$WORK/player.err' && ! test -s '$WORK/other.err'"
finish
