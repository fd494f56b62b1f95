#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The key mapper in the real game under Xvfb: on the Settings page Left is bound to J and Confirm
# to Space; after a restart Space starts a game and J walks the player, the Left arrow no longer
# does, and the recording of that game replays to its state in the simulator.
# Usage (inside an X server, see with_xvfb.sh):
#   key_mapper_e2e.sh GAME_BINARY DATA_DIR SHOT_PROBE SIMULATOR
set -u
GAME=$1 DATA=$2 PROBE=$3 SIM=$4
ATLAS=$DATA/bitmap.png HELP=$DATA/help.png
. "$(dirname "$0")/e2e_lib.sh"
probe() { "$PROBE" "$@" >/dev/null; }

help_shows() { shot now && [ "$("$PROBE" help "$HELP" "$WORK/now.png")" = "$1" ]; }
title_shows() { shot now && probe match "$ATLAS" "$WORK/now.png" TitleLogo 48 76; }
play_shows() { shot now && probe match "$ATLAS" "$WORK/now.png" SmallDigit1 46 30; }
game_over_shows() { shot now && probe match "$ATLAS" "$WORK/now.png" GameOverMessage 122 106; }
# Space (confirm now) ends the game over only once its message has stood a while.
leave_game_over() { hold space; ! game_over_shows; }
# The results card that follows: Space on it goes on to the title.
card_shows() { shot now && probe results "$HELP" "$WORK/now.png"; }
past_card() { title_shows || { card_shows && hold space && false; }; }
player_at() { shot now && "$PROBE" player "$ATLAS" "$WORK/now.png"; }
lives() { shot lives && "$PROBE" lives "$ATLAS" "$WORK/lives.png"; }
# The player's cell once it stands still there: seen on the same cell twice in a row ("none" when
# that does not happen within 6 s; a creature passing over it hides it a moment).
settled_player() {
    local a b=none end=$((SECONDS + 6))
    while [ "$SECONDS" -lt "$end" ]; do
        a=$(player_at)
        if [ "$a" != none ] && [ "$a" = "$b" ]; then
            echo "$a"
            return
        fi
        b=$a
    done
    echo none
}
# J held walks the player away from its cell: "J walked: FROM -> TO", or, when J meets a wall
# there or a creature interferes, the player is moved on with the arrows and it is tried again,
# up to 10 times (within about 2 minutes on a busy machine, where each screenshot takes long).
# Whether the Left arrow still counts is read from the recording, where no wall or creature can
# hide it.
j_walks() {
    local from now before after arrow tries=""
    for arrow in Up Down Up Down Up Down Up Down Up Down; do
        # Knocked out for good meanwhile (a busy machine): a new game, started with Space too.
        if game_over_shows; then
            wait_until 10 leave_game_over
            wait_until 15 past_card
            tap Up
            hold space
            wait_until 10 play_shows
        fi
        before=$(lives)
        from=$(settled_player)
        hold j 0.8
        now=$(settled_player)
        after=$(lives)
        if [ "$from" = none ] || [ "$now" = none ] || [ "$after" != "$before" ]; then
            tries+="void ($from, $now, lives $before -> $after); "
        elif [ "$now" != "$from" ]; then
            echo "J walked: $from -> $now"
            return
        else
            tries+="J met a wall at $from; "
        fi
        # A step to the right leaves the way back open to the left; where Right meets a wall
        # too, Up or Down first.
        hold Right 0.4
        [ "$(settled_player)" = "$now" ] && hold "$arrow" 0.6
    done
    echo "no answer: $tries"
}

# --- Binding: Left to J, Confirm's first key to Space, on the Settings page from the title.
dir=$(run_dir keys)
start_game_window "$dir" bind
check "the window appears" test -n "$WID"
[ -n "$WID" ] || finish
check "the title" wait_until 10 title_shows
tap F1
tap Return
check "the Settings page with the default keys" \
    wait_until 10 help_shows "settings line=0 music=10 effects=10 scale=1 fullscreen=0 keys=Left/Right/Up/Down/Return+Keypad_Enter"
# The key lines follow the settings: Left is the fifth line, Confirm the ninth.
for _ in 1 2 3 4; do tap Down; done
tap Return
tap j
check "Left is J" wait_until 10 help_shows \
    "settings line=4 music=10 effects=10 scale=1 fullscreen=0 keys=J/Right/Up/Down/Return+Keypad_Enter"
for _ in 1 2 3 4; do tap Down; done
tap Return
tap space
check "Confirm is Space and keypad Enter" wait_until 10 help_shows \
    "settings line=8 music=10 effects=10 scale=1 fullscreen=0 keys=J/Right/Up/Down/Space+Keypad_Enter"
cp "$WORK/now.png" "$WORK/settings_bound.png"
check "kept at once" bash -c "grep -qx 'key_left J' '$dir/settings.txt' &&
                              grep -qx 'key_confirm Space Keypad Enter' '$dir/settings.txt'"
# How to play, two lines down, shows the keys as bound.
tap Down
tap Down
tap space
check "Space on the How to play line leads there" wait_until 10 help_shows "howto choice=0"
cp "$WORK/now.png" "$WORK/how_to_bound.png"
hold Escape
wait_game 10
check "Escape ends the game (exit $GAME_STATUS)" test "$GAME_STATUS" = 0
check "nothing on stderr" test ! -s "$WORK/bind.err"

# --- A restart: Space starts, J walks, the Left arrow does not.
start_game_window "$dir" play
check "the title again" wait_until 10 title_shows
tap Up  # the cursor on Start
hold space
check "Space starts a game" wait_until 10 play_shows
answer=$(j_walks)
check "J walks the player ($answer)" bash -c "[[ '$answer' == 'J walked:'* ]]"
# Down, the Left arrow, Up, then J: the game must have seen Down, Up and Left, in that order.
hold Down 0.4
hold Left 0.6
hold Up 0.4
hold j 0.6
hold Escape
wait_game 10
check "Escape in play ends the game (exit $GAME_STATUS)" test "$GAME_STATUS" = 0
check "nothing on stderr" test ! -s "$WORK/play.err"

# --- The recording keeps logical keys: the last game's ends with the keys held above, the
# Left arrow's hold not among them; the simulator replays every game to the same state.
shopt -s nullglob
recordings=("$dir"/replays/*.pimrec)
check "a recording of the game (${#recordings[@]})" test "${#recordings[@]}" -ge 1
last=$(ls -t "$dir"/replays/*.pimrec | head -n 1)
held=$("$PROBE" keys "$last")
check "the game saw Down, Up, then J as Left, and nothing of the Left arrow ($held)" \
    bash -c "[[ ' $held' == *' DOWN UP LEFT' ]]"
for recording in "${recordings[@]}"; do
    sim_out=$(timeout -k 5 60 "$SIM" --replay "$recording")
    check "the simulator replays $(basename "$recording") to the same state ($sim_out)" grep -q ': match' <<<"$sim_out"
done
finish
