#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The help and settings screen in the real game under Xvfb: a first start shows How to play and
# Return goes on to the title; F1 opens and closes it on the title and in the pause menu, and a
# recording made across it replays to its state; the volumes in sound captured by SDL's disk
# driver; W/A/S/D walk the player only once bound on the Settings page; Escape quits from the
# screen.
# Usage (inside an X server, see with_xvfb.sh):
#   help_e2e.sh GAME_BINARY DATA_DIR SHOT_PROBE AUDIO_PROBE SIMULATOR
set -u
GAME=$1 DATA=$2 PROBE=$3 AUDIO=$4 SIM=$5
ATLAS=$DATA/bitmap.png HELP=$DATA/help.png
. "$(dirname "$0")/e2e_lib.sh"
probe() { "$PROBE" "$@" >/dev/null; }

# within SECONDS COMMAND...: true once the command is, false when the seconds ran out first
# (counted by the clock: a screenshot on a busy machine can take a second).
within() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.1
    done
}
# What the help screen shows now ("none" when it is not up).
help_shows() { shot now && [ "$("$PROBE" help "$HELP" "$WORK/now.png")" = "$1" ]; }
title_shows() { shot now && probe match "$ATLAS" "$WORK/now.png" TitleLogo 48 76; }
pause_shows() { shot now && probe match "$ATLAS" "$WORK/now.png" PauseHeading 159 148; }
play_shows() { shot now && probe match "$ATLAS" "$WORK/now.png" SmallDigit1 46 30; }
game_over_shows() { shot now && probe match "$ATLAS" "$WORK/now.png" GameOverMessage 122 106; }
# Return ends the game over only once its message has stood a while: pressed until it goes.
leave_game_over() { ! game_over_shows || { hold Return && wait_until 2 not game_over_shows; }; }
# The results card that follows: Return on it goes on to the title.
card_shows() { shot now && probe results "$HELP" "$WORK/now.png"; }
past_card() { title_shows || { card_shows && hold Return && false; }; }
expect_help() { within 10 help_shows "$1"; }
DEFAULT_KEYS=Left/Right/Up/Down/Return+Keypad_Enter
player_at() { shot now && "$PROBE" player "$ATLAS" "$WORK/now.png"; }
lives() { shot lives && "$PROBE" lives "$ATLAS" "$WORK/lives.png"; }
# The cell of the title menu's cursor: Start or Quit.
title_cursor_on() {
    local y=242
    [ "$1" = Quit ] && y=266
    shot now && probe match "$ATLAS" "$WORK/now.png" MenuCursor 104 "$y"
}
# The player once it stands on a cell: it rises a moment into the stage, and a creature passing
# over it hides it for a moment. "none" when it is not seen within 6 s.
wait_player() {
    local at=none end=$((SECONDS + 6))
    while [ "$SECONDS" -lt "$end" ]; do
        at=$(player_at)
        [ "$at" != none ] && break
        sleep 0.2
    done
    echo "$at"
}
# The player's cell once it stands on one other than FROM, within 1.5 s; else the last one
# seen (FROM, or "none"): that is the time a key that does not walk is given to show it.
wait_player_off() {
    local from=$1 at=none end=$(($(now_ms) + 1500))
    while :; do
        at=$(player_at)
        [ "$at" != none ] && [ "$at" != "$from" ] && break
        [ "$(now_ms)" -lt "$end" ] || break
        sleep 0.2
    done
    echo "$at"
}
# Holds each key in turn and tells whether one walked the player: "walked: FROM -> TO (KEY)", or
# "stood" when it stood on the same cell after each. A creature may knock the player out meanwhile
# (the HUD then shows a life less and it comes back elsewhere) or hide it: that press is void and
# the same key is tried again, up to 6 times; a short try for each key, so that a player standing
# still among the creatures is seldom caught in one. On a busy machine the game may even be over
# by then (its last life lost): Return leaves the game over for the title, and a new game is
# started from the title's Start for the next try.
walk_with() {
    local key from now before after result tries=""
    for key in "$@"; do
        for _ in 1 2 3 4 5 6; do
            if game_over_shows; then
                within 10 leave_game_over
                within 15 past_card
            fi
            if title_shows; then
                tap Up
                hold Return
                within 10 play_shows
            fi
            before=$(lives)
            from=$(wait_player)
            hold "$key" 0.8
            now=$(wait_player_off "$from")
            [ "$now" = none ] && now=$(wait_player)
            after=$(lives)
            if [ "$from" = none ] || [ "$now" = none ]; then
                result="void: player not seen ($from, $now, $key)"
            elif [ "$after" != "$before" ]; then
                result="void: lives $before -> $after ($key)"
            elif [ "$now" != "$from" ]; then
                echo "walked: $from -> $now ($key)"
                return 0
            else
                result=stood
                break
            fi
            tries+="$result; "
        done
        if [ "$result" != stood ]; then
            echo "no answer: $tries"
            return 0
        fi
    done
    echo stood
}
# The top band: stage, time, score and high score.
hud() { convert "$WORK/$1.png" -crop 640x60+0+0 +repage "$WORK/$1_hud.png"; }

# --- A first start: How to play, then Return goes on to the title and marks the page as seen.
dir=$(run_dir first)
rm "$dir/settings.txt"
start_game_window "$dir" first
check "the window appears" test -n "$WID"
[ -n "$WID" ] || finish
check "a first start shows How to play, any key to go on" expect_help "howto first"
hold Return
check "Return goes on to the title" within 10 title_shows
observe 0.8  # for a game that the Return might start
shot after_first
check "the Return that went on started no game (the cursor on Start, the title still)" \
    bash -c "'$PROBE' match '$ATLAS' '$WORK/after_first.png' MenuCursor 104 242 &&
             '$PROBE' match '$ATLAS' '$WORK/after_first.png' TitleLogo 48 76"
check "the settings file is written at the defaults" test "$(tr '\n' ' ' <"$dir/settings.txt")" = \
    "music_volume 10 effects_volume 10 scale 1 fullscreen 0 key_left Left key_right Right key_up Up key_down Down key_confirm Return Keypad Enter pad_confirm a "

# --- F1 on the title opens the screen, F1 closes it, and the title is as it was. The screen
# acts on key presses as they come (a held arrow repeats), so quick taps work it.
tap F1
check "F1 on the title opens How to play" expect_help "howto choice=0"
tap Right
check "Right chooses Records" expect_help "howto choice=1"
tap Right
check "Right again chooses Back" expect_help "howto choice=2"
title_as_before() { shot title_again && probe same "$WORK/after_first.png" "$WORK/title_again.png"; }
check "F1 closes it: the title exactly as before" act_until 10 "tap F1" title_as_before

# Escape quits at once from the screen too.
tap F1
expect_help "howto choice=0"
hold Escape
wait_game 10
check "Escape on the help screen ends the game with exit code 0 ($GAME_STATUS)" test "$GAME_STATUS" = 0
check "nothing on stderr" test ! -s "$WORK/first.err"

# --- A second start: the title at once.
start_game_window "$dir" second
check "a second start shows the title" within 10 title_shows
check "and no help page" bash -c "! '$PROBE' help '$HELP' '$WORK/now.png' >/dev/null"
# The title menu follows W/A/S/D only once chosen.
hold s
observe 0.4
check "without the W/A/S/D layout S does not move the title cursor" title_cursor_on Start

# --- A game, its pause menu, the screen over it; a recording across all of it.
busy=()
for _ in 1 2; do
    timeout -k 1 60 bash -c 'while :; do :; done' &
    busy+=($!)
done
hold Return
start=$(wait_player)
check "in play: the player stands on a cell ($start)" test "$start" != none
check "the HUD shows three lives" test "$(lives)" = 3
moved=$(walk_with d s a w)
check "without the W/A/S/D layout W/A/S/D do not walk the player ($moved)" test "$moved" = stood
hold Return
check "the pause menu" within 10 pause_shows
shot paused
tap F1
check "F1 in the pause menu opens How to play" expect_help "howto choice=0"
tap Return
check "Return on Settings: the Settings page" \
    expect_help "settings line=0 music=10 effects=10 scale=1 fullscreen=0 keys=$DEFAULT_KEYS"
# W/A/S/D as the four directions' second keys: on each key line Right, Return, then the key.
for _ in 1 2 3 4; do tap Down; done
for key in a d w s; do
    tap Right
    tap Return
    tap "$key"
    [ "$key" = s ] || tap Down
done
check "the keys: arrows and W/A/S/D" expect_help \
    "settings line=7 music=10 effects=10 scale=1 fullscreen=0 keys=Left+A/Right+D/Up+W/Down+S/Return+Keypad_Enter"
check "kept at once" grep -qx "key_down Down S" "$dir/settings.txt"
observe 2  # time on the screen that the game must never see
tap F1
check "F1 closes it: the pause menu as it was" within 10 pause_shows
# The creatures behind the menu keep their walk; the time, score and stage stand still. A creature
# knocked out flies up across the top band, and its walking pose, one second round, goes on in
# the pause: the band is as before once the pose comes round again.
hud paused
hud_as_paused() { shot paused_again && hud paused_again && probe same "$WORK/paused_hud.png" "$WORK/paused_again_hud.png"; }
check "the paused game's time and score are as before" within 3 hud_as_paused
hold Return
moved=$(walk_with d s a w)
check "with the W/A/S/D layout they walk the player ($moved)" bash -c "[[ '$moved' == walked:* ]]"
# Escape ends the game under way, and its recording with it.
kill "${busy[@]}" 2>/dev/null
wait "${busy[@]}" 2>/dev/null
hold Escape
wait_game 10
check "Escape in play ends the game with exit code 0" test "$GAME_STATUS" = 0
check "nothing on stderr" test ! -s "$WORK/second.err"

# The layout chosen is kept: the next start's title menu follows S.
start_game_window "$dir" third
check "the third start shows the title" within 10 title_shows
check "with the W/A/S/D layout S moves the title cursor" act_until 5 "hold s" title_cursor_on Quit
hold Escape
wait_game 10

# One recording a game: the one made across the help screen, and one more for each game a game
# over ended (see walk_with).
shopt -s nullglob
recordings=("$dir"/replays/*.pimrec)
check "a recording of the game (${#recordings[@]})" test "${#recordings[@]}" -ge 1
for recording in "${recordings[@]}"; do
    name=$(basename "$recording")
    start_game "$dir" replay --replay "$recording" --replay-speed 8
    wait_game 120
    check "$name replays to its state" \
        grep -q "final state matches the recording" "$WORK/replay.err"
    sim_out=$(timeout -k 5 60 "$SIM" --replay "$recording")
    check "the simulator replays $name to the same state ($sim_out)" grep -q ': match' <<<"$sim_out"
done

# --- A broken help image: the game starts and plays without the screen, and says so once.
dir=$(run_dir broken)
rm "$dir/help.png" "$dir/settings.txt"
printf 'not a picture\n' >"$dir/help.png"
start_game_window "$dir" broken
check "a broken help.png: even a first start goes to the title" within 10 title_shows
tap F1
observe 0.5
check "F1 then does nothing" title_shows
hold Return
check "and the game plays" within 10 play_shows
hold Escape
wait_game 10
check "one line on stderr, naming help.png: $(head -c 100 "$WORK/broken.err")" \
    bash -c "[ \$(wc -l <'$WORK/broken.err') -eq 1 ] && grep -q help.png '$WORK/broken.err'"

# --- The volumes, in what SDL's disk driver captured: the title music, then the menu's click.
# What the disk driver has written of a capture (float stereo at 44.1 kHz), in bytes.
captured_bytes() { stat -c %s "$WORK/$1.raw" 2>/dev/null || echo 0; }
# capture_done NAME BYTES: BYTES captured, and 1.5 s after the first sound when there is one
# (the level probe fails only on a sound captured shorter than that).
capture_done() { [ "$(captured_bytes "$1")" -ge "$2" ] && "$AUDIO" level "$WORK/$1.raw" 1.5 >/dev/null; }
# capture NAME SETTINGS [KEY]: a run with those settings lines, KEY pressed once the title
# takes keys, then 2.5 s more of sound captured.
capture() {
    local name=$1 lines=$2 key=${3:-}
    local d from
    d=$(run_dir "sound_$name")
    printf '%b' "$lines" >"$d/settings.txt"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/$name.raw" start_game_window "$d" "sound_$name"
    within 10 title_shows
    [ -n "$key" ] && hold "$key"
    from=$(captured_bytes "$name")
    check "$name: 2.5 s of sound captured after the title (and the key)" \
        act_until 30 : capture_done "$name" $((from + 5 * 44100 * 8 / 2))
    hold Escape
    wait_game 10
}
level() { "$AUDIO" level "$WORK/$1.raw" "$2"; }
# The peak in dB of a level line, times 100 as a whole number, for comparing in the shell.
peak() { awk '/^rms/ {printf "%d", $4 * 100}' <<<"$1"; }

capture music_default ""
capture music10 "music_volume 10\n"
capture music5 "music_volume 5\n"
capture music0 "music_volume 0\n"
default=$(level music_default 1.5) full=$(level music10 1.5) half=$(level music5 1.5) none=$(level music0 1.5)
echo "info  title music, 1.5 s from its first sound: default $default; 10 $full; 5 $half; 0 $none"
check "music_volume 0: the title music is silent" test "$none" = silent
check "music_volume 10: the music as without the line, bit for bit" \
    "$AUDIO" same "$WORK/music_default.raw" "$WORK/music10.raw" 1.5
check "music_volume 5: between, at least 3 dB below 10" \
    bash -c "[ -n '$(peak "$half")' ] && [ $(peak "$half") -le $(($(peak "$full") - 300)) ] && [ $(peak "$half") -gt -6000 ]"

capture click10 "music_volume 0\neffects_volume 10\n" Down
capture click5 "music_volume 0\neffects_volume 5\n" Down
capture click0 "music_volume 0\neffects_volume 0\n" Down
full=$(level click10 0.05) half=$(level click5 0.05) none=$(level click0 0.05)
echo "info  menu click, 50 ms from its first sound: 10 $full; 5 $half; 0 $none"
check "effects_volume 10: the click sounds" test "$full" != silent
check "effects_volume 0: the click is silent" test "$none" = silent
check "effects_volume 5: between, at least 3 dB below 10" \
    bash -c "[ -n '$(peak "$half")' ] && [ $(peak "$half") -le $(($(peak "$full") - 300)) ] && [ $(peak "$half") -gt -6000 ]"
finish
