#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The results card after a game over, in the real game under Xvfb: the Return that leaves the
# game over shows it, the initials chosen on it go into records.txt, the card leads to the title,
# Escape on it keeps the game with the default initials (the last ones used), and the games
# recorded with the card in between still replay to their final state. The player walks to the
# paint pickups (shot_probe route), heeding no creature, until they have knocked it out three
# times.
# Usage (inside an X server, see with_xvfb.sh): results_e2e.sh GAME_BINARY DATA_DIR SHOT_PROBE SIMULATOR
set -u
GAME=$1 DATA=$2 PROBE=$3 SIM=$4
ATLAS=$DATA/bitmap.png HELP=$DATA/help.png
. "$(dirname "$0")/e2e_lib.sh"

title_shown() { "$PROBE" match "$ATLAS" "$WORK/$1.png" TitleLogo 48 76 >/dev/null; }
play_shown() { "$PROBE" match "$ATLAS" "$WORK/$1.png" SmallDigit1 46 30 >/dev/null; }
game_over_shown() { "$PROBE" match "$ATLAS" "$WORK/$1.png" GameOverMessage 122 106 >/dev/null; }
card_reads() { shot card && [ "$("$PROBE" results "$HELP" "$WORK/card.png")" = "$1" ]; }
card_shown() { shot card && "$PROBE" results "$HELP" "$WORK/card.png" >/dev/null; }
title_now() { shot title && title_shown title; }
records_line() { grep -c "^$1 [0-9]* [0-9_-]* [0-9]* $2\$" "$dir/records.txt" 2>/dev/null; }

# From the title: a game played until its game over, with a score when it can be had. Prints
# the score last seen; false when no game over came within the time.
play_to_game_over() {
    local score=0000000 key deadline=$((SECONDS + 240)) wander=(Left Up Right Down) step=0
    wait_shot_until 15 title title_shown title || return 1
    tap Up  # the cursor on Start
    hold Return
    wait_shot_until 10 play play_shown play || return 1
    while [ "$SECONDS" -lt "$deadline" ]; do
        shot now || continue
        if game_over_shown now; then
            echo "$score"
            return 0
        fi
        local seen
        seen=$("$PROBE" number "$ATLAS" "$WORK/now.png" 308 30 7)
        [[ "$seen" =~ ^[0-9]{7}$ ]] && score=$seen
        # To the nearest pickup; with none, about the maze, where the creatures are met.
        key=$("$PROBE" route "$ATLAS" "$WORK/now.png" 1)
        if [ "$key" = none ]; then
            key=${wander[step % 4]}
            step=$((step + 1))
        fi
        hold "$key" 0.12
    done
    return 1
}
# Return ends the game over only once its message has stood a while: pressed until the card comes.
leave_game_over() { card_shown || { hold Return && wait_until 2 card_shown; }; }

dir=$(run_dir results)
start_game_window "$dir" first
check "the window appears" test -n "$WID"
[ -n "$WID" ] || finish

# A first game that scores; one that does not (the creatures were quicker) is not in the records,
# its card asks for no initials, and Return goes on to the next game.
score=0000000
for game in 1 2 3; do
    score=$(play_to_game_over) || break
    echo "info  game $game over with $score"
    wait_until 15 leave_game_over || break
    [ "$score" != 0000000 ] && break
    check "a game with no score: the card asks for no initials" card_reads results
    act_until 10 "hold Return" title_now
done
check "a game scored and ended ($score)" bash -c "[[ '$score' =~ ^[0-9]{7}$ ]] && [ '$score' != 0000000 ]"
check "Return on the game over shows the results card, asking for initials (AAA first)" card_reads "results initials=AAA"
cp "$WORK/card.png" "$WORK/card_first.png"
check "the game is not in the records while the card is open" bash -c "! grep -q AAA '$dir/records.txt' 2>/dev/null"
# Arcade style: Up changes the letter, Right moves on, Down goes back round from A to Z.
check "Up: the first letter becomes B" act_until 5 "hold Up" card_reads "results initials=BAA"
check "Right, Down: the second becomes Z" act_until 5 "hold Right; hold Down" card_reads "results initials=BZA"
check "Right, Up, Up: the third becomes C" act_until 5 "hold Right; hold Up; hold Up" card_reads "results initials=BZC"
check "Return on the card goes on to the title" act_until 10 "hold Return" title_now
# The Return that left the card starts no game: the title stays.
observe 1
check "and the title stays (no game started by that Return)" title_now
shown=$((10#$score))
check "records.txt keeps the game with the initials BZC" wait_until 10 test "$(records_line "[0-9]*" BZC)" = 1
saved=$(awk '$5 == "BZC" {print $1}' "$dir/records.txt")
check "with the score the game ended with ($saved, last seen $shown)" test "${saved:-0}" -ge "$shown"

# A second game: its card starts from the last initials used, and Escape keeps those.
score2=0000000
for game in 1 2 3; do
    score2=$(play_to_game_over) || break
    echo "info  second game $game over with $score2"
    wait_until 15 leave_game_over || break
    [ "$score2" != 0000000 ] && break
    act_until 10 "hold Return" title_now
done
check "a second game scored and ended ($score2)" bash -c "[[ '$score2' =~ ^[0-9]{7}$ ]] && [ '$score2' != 0000000 ]"
check "its card asks for initials, the last ones used first" card_reads "results initials=BZC"
check "Up changes the first letter on the card" act_until 5 "hold Up" card_reads "results initials=CZC"
hold Escape
wait_game 10
check "Escape on the card ends the game with exit code 0 ($GAME_STATUS)" test "$GAME_STATUS" = 0
check "records.txt keeps both games with the initials BZC, none with the letter changed" \
    bash -c "[ \"\$(grep -c ' BZC\$' '$dir/records.txt')\" = 2 ] && ! grep -q CZC '$dir/records.txt'"
check "--records prints both" bash -c "cd '$dir' && [ \"\$('$GAME' --records | grep -c ' BZC\$')\" = 2 ]"
check "nothing on stderr" test ! -s "$WORK/first.err"

# The recordings made with the card in between replay to their final state.
for rec in "$dir"/replays/*.pimrec; do
    out=$(timeout -k 5 120 "$SIM" --replay "$rec")
    status=$?
    check "$(basename "$rec") replays to its final state ($out)" bash -c "[ $status -eq 0 ] && grep -q ': match' <<<'$out'"
done
finish
