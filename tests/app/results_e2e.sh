#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The results card after a game over, in the real game under Xvfb: the Return that leaves the
# game over shows it, the initials chosen on it go into records.txt, the card leads to the title,
# the Records page of the F1 screen lists the games after a restart, and the games recorded with
# the card in between still replay to their final state. The player walks to the paint pickups (shot_probe
# route), heeding no creature, until they have knocked it out three times; a game that has not
# ended so within a while (the last creatures may be ones the player beats, which keep away) is
# left through the pause menu's Quit and another one started.
# Usage (inside an X server, see with_xvfb.sh): results_e2e.sh GAME_BINARY DATA_DIR SHOT_PROBE SIMULATOR
set -u
GAME=$1 DATA=$2 PROBE=$3 SIM=$4
ATLAS=$DATA/bitmap.png HELP=$DATA/help.png
. "$(dirname "$0")/e2e_lib.sh"

shows() { "$PROBE" match "$ATLAS" "$WORK/$1.png" "$2" "$3" "$4" >/dev/null; }
title_shown() { shows "$1" TitleLogo 48 76; }
play_shown() { shows "$1" SmallDigit1 46 30; }
game_over_shown() { shows "$1" GameOverMessage 122 106; }
card_reads() { shot card && [ "$("$PROBE" results "$HELP" "$WORK/card.png")" = "$1" ]; }
card_shown() { shot card && "$PROBE" results "$HELP" "$WORK/card.png" >/dev/null; }
title_now() { shot title && title_shown title; }
pause_now() { shot pause && shows pause PauseHeading 159 148; }
# The pause menu, or the card of a game over that came meanwhile (Return pressed again until it
# leaves the game over: only a message that has stood a while is left).
pause_or_card() { pause_now || card_shown || { game_over_shown pause && hold Return && false; }; }
on_quit_now() { shot pause && shows pause MenuCursor 100 268; }
records_count() { { cat "$dir/records.txt" 2>/dev/null || true; } | grep -c .; }

# From the title: a game played until its game over (its score last seen printed), or, when none
# came within 80 s, left through the pause menu ("quit" printed). False when the screens did not
# follow.
play_to_game_over() {
    local score=0000000 key seen deadline=$((SECONDS + 80)) wander=(Left Up Right Down) step=0
    wait_shot_until 15 title title_shown title || return 1
    tap Up  # the cursor on Start
    hold Return
    wait_shot_until 10 play play_shown play || return 1
    while [ "$SECONDS" -lt "$deadline" ]; do
        shot now || continue
        if game_over_shown now; then
            cp "$WORK/now.png" "$WORK/game_over.png"
            echo "$score"
            return 0
        fi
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
    # A game over may come just now: then this Return leaves it for the card.
    hold Return
    wait_until 10 pause_or_card || return 1
    if card_shown; then
        echo "$score"
        return 0
    fi
    act_until 10 "hold Down" on_quit_now || return 1
    act_until 10 "hold Return" title_now || return 1
    echo quit
}
# Return ends the game over only once its message has stood a while: pressed until the card comes.
leave_game_over() { card_shown || { hold Return && wait_until 2 card_shown; }; }
# Games until one ends in a game over with a score; its card is then open.
play_until_scored_game_over() {
    local score try
    for try in 1 2 3 4 5; do
        score=$(play_to_game_over) || return 1
        echo "info  game $try: $score" >&2
        [ "$score" = quit ] && continue
        wait_until 15 leave_game_over || return 1
        if [ "$score" != 0000000 ]; then
            echo "$score"
            return 0
        fi
        card_reads results || echo "      a game with no score: its card asks for initials" >&2
        act_until 10 "hold Return" title_now || return 1
    done
    return 1
}

dir=$(run_dir results)
start_game_window "$dir" first
check "the window appears" test -n "$WID"
[ -n "$WID" ] || finish

score=$(play_until_scored_game_over)
check "a game scored and ended ($score)" bash -c "[[ '$score' =~ ^[0-9]{7}$ ]] && [ '$score' != 0000000 ]"
# Games left through the pause menu before went in with the default initials, AAA.
check "Return on the game over shows the results card, asking for initials (AAA first)" card_reads "results initials=AAA"
cp "$WORK/card.png" "$WORK/card_first.png"
before=$(records_count)
# Arcade style: Up changes the letter, Right moves on, Down goes back round from A to Z.
check "Up: the first letter becomes B" act_until 5 "hold Up" card_reads "results initials=BAA"
check "Right, Down: the second becomes Z" act_until 5 "hold Right; hold Down" card_reads "results initials=BZA"
check "Right, Up, Up: the third becomes C" act_until 5 "hold Right; hold Up; hold Up" card_reads "results initials=BZC"
check "the game is not in the records while the card is open ($before games)" test "$(records_count)" = "$before"
check "Return on the card goes on to the title" act_until 10 "hold Return" title_now
# The Return that left the card starts no game: the title stays.
observe 1
check "and the title stays (no game started by that Return)" title_now
check "records.txt keeps the game with the initials BZC" wait_until 10 grep -q " BZC\$" "$dir/records.txt"
saved=$(awk '$5 == "BZC" {print $1}' "$dir/records.txt")
shown=0
[[ "$score" =~ ^[0-9]{7}$ ]] && shown=$((10#$score))
check "with the score the game ended with ($saved, last seen $shown)" test "${saved:-0}" -ge "$shown"

hold Escape
wait_game 10
check "Escape on the title ends the game with exit code 0 ($GAME_STATUS)" test "$GAME_STATUS" = 0
check "--records prints every game of records.txt" \
    bash -c "cd '$dir' && [ \"\$('$GAME' --records | grep -c .)\" = $(records_count) ]"
check "--records prints the game with the initials BZC" bash -c "cd '$dir' && '$GAME' --records | grep -q ' BZC\$'"
check "nothing on stderr" test ! -s "$WORK/first.err"
lines=$(awk '{printf "%s%s", (NR > 1 ? "," : ""), $5}' "$dir/records.txt")

# After a restart the Records page of the F1 screen lists the games: F1, Right to Records, Return.
help_reads() { shot help && [ "$("$PROBE" help "$HELP" "$WORK/help.png")" = "$1" ]; }
start_game_window "$dir" again
check "the game starts again" test -n "$WID"
wait_shot_until 15 title title_shown title
check "F1 on the title opens How to play" act_until 10 "tap F1" help_reads "howto choice=0"
check "Right chooses Records" act_until 10 "tap Right" help_reads "howto choice=1"
check "Return: the Records page lists the games, best first, with their initials ($lines)" \
    act_until 10 "tap Return" help_reads "records initials=$lines"
cp "$WORK/help.png" "$WORK/records_page.png"
check "Return on it goes back to How to play" act_until 10 "tap Return" help_reads "howto choice=1"
check "F1 closes the screen: the title" act_until 10 "tap F1" title_now
hold Escape
wait_game 10
check "Escape ends the game with exit code 0 ($GAME_STATUS)" test "$GAME_STATUS" = 0

# The recordings made with the card in between replay to their final state.
for rec in "$dir"/replays/*.pimrec; do
    out=$(timeout -k 5 120 "$SIM" --replay "$rec")
    status=$?
    check "$(basename "$rec") replays to its final state ($out)" bash -c "[ $status -eq 0 ] && grep -q ': match' <<<'$out'"
done
finish
