#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# A game's results and records in the real game under Xvfb, played as a player would: a game
# played to its game over, the Return that leaves it shows the results card, the initials chosen
# there (shown as they are typed on the game's line of the records the card shows) go into
# records.txt and the card leads to the title; a second game's card left with
# Escape keeps that game too, with the default initials. After a restart --records and the F1
# screen's Records page list both games, and watching one plays its recording to its final
# state, changing no file.
# A sure road to a game over with a score: the player walks to a paint can, then into the
# creatures whose color beats its own, or to a can whose color some creature beats when none is
# about, never into a creature it would knock out, so that no stage is cleared (shot_probe play);
# a game the creatures end before the first can is followed by another, and so is one that
# reaches no game over within two minutes (left through the pause menu's Quit; with a score it
# is kept in the records too).
# Usage (inside an X server, see with_xvfb.sh): results_e2e.sh GAME_BINARY DATA_DIR SHOT_PROBE
set -u
GAME=$1 DATA=$2 PROBE=$3
ATLAS=$DATA/bitmap.png HELP=$DATA/help.png
. "$(dirname "$0")/e2e_lib.sh"

shows() { "$PROBE" match "$ATLAS" "$WORK/$1.png" "$2" "$3" "$4" >/dev/null; }
title_shown() { shows "$1" TitleLogo 48 76; }
play_shown() { shows "$1" SmallDigit1 46 30; }
game_over_shown() { shows "$1" GameOverMessage 122 106; }
card_reads() { shot card && [ "$("$PROBE" results "$HELP" "$WORK/card.png")" = "$1" ]; }
# The game's own line in the records the card shows, framed, with the initials as they stand.
card_line() { shot cardline && [ "$("$PROBE" results-line "$HELP" "$WORK/cardline.png")" = "$1" ]; }
card_shown() { shot card && [ "$("$PROBE" results "$HELP" "$WORK/card.png")" != none ]; }
title_now() { shot title && title_shown title; }
play_now() { shot play && play_shown play; }
help_reads() { shot help && [ "$("$PROBE" help "$HELP" "$WORK/help.png")" = "$1" ]; }
records_count() { { cat "$dir/records.txt" 2>/dev/null || true; } | grep -c .; }
with_initials() { { cat "$dir/records.txt" 2>/dev/null || true; } | grep -c " $1\$"; }
# What watching must leave as it was: the records, the best, the recordings.
files_now() { (cd "$dir" && md5sum records.txt high.dat 2>/dev/null; ls -l --time-style=+%s replays); }

pause_shown() { shows "$1" PauseHeading 159 148; }
quit_chosen() { shot quit && shows quit MenuCursor 100 268; }
# What the Return that pauses a game may meet instead: its game over, or the card after it.
paused_or_ended() { shot ended && { pause_shown ended || game_over_shown ended || card_shown; }; }

# A game that runs too long is left for the title: Return pauses it, Down chooses Quit, Return
# quits. Status 0 with the title shown; 3 when the game ended meanwhile (its game over or its
# card shows instead of the pause menu); 1 when the screens did not follow.
quit_to_title() {
    hold Return
    wait_until 10 paused_or_ended || return 1
    pause_shown ended || return 3
    wait_changed paused || return 1  # the menu has read Return released
    act_until 10 "hold Down" quit_chosen || return 1
    act_until 15 "hold Return" title_now
}

# From the title, a game played to its game over; prints the score last seen. Status 2 when it
# reached no game over within two minutes and was quit (the title shown), 1 when the screens did
# not follow.
play_to_game_over() {
    local score=0000000 look seen key deadline=$((SECONDS + 120)) quit
    wait_shot_until 15 title title_shown title || return 1
    # A game quit with a score is kept too: the records before the game that is played now.
    records_count >"$WORK/records_before"
    with_initials BZC >"$WORK/bzc_before"
    tap Up  # the cursor on Start
    act_until 15 "hold Return" play_now || return 1
    while :; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            quit_to_title
            quit=$?
            [ "$quit" = 0 ] && return 2
            [ "$quit" = 3 ] || return 1
            # It ended just then: on with its game over or card.
            card_shown && { echo "$score"; return 0; }
            deadline=$((SECONDS + 30))
        fi
        shot now || continue
        # One look: the game over, or the score and the way on (to a can first, for a score;
        # then into the creatures that beat the player's color).
        look=$("$PROBE" play "$ATLAS" "$WORK/now.png") || continue
        read -r seen key <<<"$look"
        if [ "$seen" = over ]; then
            [[ "$key" =~ ^[0-9]{7}$ ]] && score=$key
            echo "$score"
            return 0
        fi
        [[ "$seen" =~ ^[0-9]{7}$ ]] && score=$seen
        # No way yet (the player mid-step, rising, or nothing to go to): a key pressed now would
        # be lost in the step under way or wander; the next look decides.
        [ "$key" = none ] && continue
        hold "$key" 0.12
    done
}

# Return ends the game over only once its message has stood a while: pressed until the card comes.
leave_game_over() { card_shown || { hold Return && wait_until 2 card_shown; }; }
# Games until one ends in a game over with a score (the creatures may knock the player out three
# times before it reaches a can; a game may run on without a game over); prints that score, with
# its card open.
play_until_scored_game_over() {
    local score try status
    for try in 1 2 3 4; do
        score=$(play_to_game_over)
        status=$?
        if [ "$status" = 2 ]; then
            echo "      game $try reached no game over in time: quit, another" >&2
            continue
        fi
        [ "$status" = 0 ] || return 1
        wait_until 20 leave_game_over || return 1
        if [ "$score" != 0000000 ]; then
            echo "$score"
            return 0
        fi
        echo "      game $try ended with no score: another" >&2
        card_reads results || return 1
        act_until 10 "hold Return" title_now || return 1
    done
    return 1
}

dir=$(run_dir results)
start_game_window "$dir" first
check "the window appears" test -n "$WID"
[ -n "$WID" ] || finish

score=$(play_until_scored_game_over)
check "a game scored and ended in a game over; Return on it shows the results card ($score)" \
    bash -c "[[ '$score' =~ ^[0-9]{7}$ ]] && [ '$score' != 0000000 ]"
check "the card asks for initials, AAA first (no records yet)" card_reads "results initials=AAA"
check "its records show the game's line framed, with AAA" wait_until 5 card_line "line initials=AAA"
# Arcade style: Up changes the letter, Right moves on, Down goes back round from A to Z.
check "Up: the first letter becomes B" act_until 5 "hold Up" card_reads "results initials=BAA"
check "Right, Down: the second becomes Z" act_until 5 "hold Right; hold Down" card_reads "results initials=BZA"
check "Right, Up, Up: the third becomes C" act_until 5 "hold Right; hold Up; hold Up" card_reads "results initials=BZC"
check "and the game's line in the card's records reads BZC as it is typed" wait_until 5 card_line "line initials=BZC"
check "the game is not in the records while the card is open" test "$(records_count)" = "$(cat "$WORK/records_before")"
check "Return on the card goes on to the title" act_until 10 "hold Return" title_now
observe 1
check "and the title stays (no game started by that Return)" title_now
check "records.txt keeps the game with the initials BZC" wait_until 10 grep -qs " BZC\$" "$dir/records.txt"
check "and that game only" test "$(records_count)" = "$(($(cat "$WORK/records_before") + 1))"
saved=$(awk '$5 == "BZC" {print $1}' "$dir/records.txt")
check "with the score the game ended with ($saved, last seen $((10#${score:-0})))" \
    test "${saved:-0}" -ge "$((10#${score:-0}))"

score=$(play_until_scored_game_over)
check "a second game scored and ended in a game over; Return on it shows its card ($score)" \
    bash -c "[[ '$score' =~ ^[0-9]{7}$ ]] && [ '$score' != 0000000 ]"
check "with the last initials (BZC) as the default" card_reads "results initials=BZC"
check "its line framed in the card's records with them" wait_until 5 card_line "line initials=BZC"
hold Escape
wait_game 10
check "Escape on the card ends the game with exit code 0 ($GAME_STATUS)" test "$GAME_STATUS" = 0
check "and the second game is in records.txt too, with the default initials" \
    test "$(records_count) $(with_initials BZC)" = "$(($(cat "$WORK/records_before") + 1)) $(($(cat "$WORK/bzc_before") + 1))"
check "--records prints every game records.txt keeps, both BZC games among them" \
    bash -c "cd '$dir' && [ \"\$('$GAME' --records | grep -c ' BZC\$')\" = '$(with_initials BZC)' ] &&
        [ \"\$('$GAME' --records | grep -c .)\" = '$(records_count)' ] && [ '$(with_initials BZC)' -ge 2 ]"
# The Records page lists what records.txt keeps, best first, read from the file.
listed=$(awk '{print $5}' "$dir/records.txt" | paste -sd,)
check "nothing on stderr" test ! -s "$WORK/first.err"

# After a restart: F1 on the title, Right to Records, Return; the first game is chosen.
start_game_window "$dir" again
check "the game starts again" test -n "$WID"
wait_shot_until 15 title title_shown title
before=$(files_now)
check "F1 on the title opens How to play" act_until 10 "tap F1" help_reads "howto choice=0"
check "Right chooses Records" act_until 10 "tap Right" help_reads "howto choice=1"
check "Return: the Records page lists both games, the best chosen" \
    act_until 10 "tap Return" help_reads "records initials=$listed chosen=1"
check "Down chooses the second" act_until 10 "tap Down" help_reads "records initials=$listed chosen=2"
check "Return plays its recording in the window" act_until 15 "tap Return" play_now
check "Return during the playback goes back to the page" \
    act_until 15 "tap Return" help_reads "records initials=$listed chosen=2"
check "Up, Return: the best game plays" act_until 15 "tap Up; tap Return" play_now
tap space  # four times faster: it plays to its end
check "at its end the page is back" wait_until 120 help_reads "records initials=$listed chosen=1"
check "the playback went to the recording's final state" \
    grep -q "replay of replays/.*: final state matches the recording" "$WORK/again.err"
check "watching changed no file (records.txt, high.dat, the recordings)" test "$(files_now)" = "$before"
check "F1 closes the screen: the title" act_until 10 "tap F1" title_now
hold Escape
wait_game 10
check "Escape ends the game with exit code 0 ($GAME_STATUS)" test "$GAME_STATUS" = 0
finish
