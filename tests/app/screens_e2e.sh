#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The game on a 1920 x 1080 screen under Xvfb with a window manager (on X11 fullscreen is the
# window manager's business): F11 and Alt+Enter switch to desktop fullscreen and back at any
# moment, the picture is the 640 x 480 frame enlarged 2x pixel for pixel with black bars, the
# mode and scale are remembered, --scale and --fullscreen open the window so, --no-sound needs
# no audio device.
# Usage (inside an X server, see with_xvfb.sh): screens_e2e.sh GAME_BINARY DATA_DIR SHOT_PROBE
set -u
GAME=$1 DATA=$2 PROBE=$3
ATLAS=$DATA/bitmap.png
. "$(dirname "$0")/e2e_lib.sh"
probe() { "$PROBE" "$@" >/dev/null; }

check "a window manager has finished its start-up" start_wm
check "it has claimed the screen" bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"

size_of() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
has_size() { [ "$(size_of "$WID")" = "$1" ]; }
# The 2x picture in a 1920 x 1080 shot, brought back to 640 x 480 by taking every second pixel.
picture_of() { convert "$WORK/$1.png" -crop 1280x960+320+60 +repage -sample 50% "$WORK/$2.png"; }
# The whole area of the shot is black.
black() { [ "$(convert "$WORK/$1.png" -crop "$2" +repage -format '%[max]' info:)" = "0" ]; }
bars_black() {
    black "$1" 320x1080+0+0 && black "$1" 320x1080+1600+0 && black "$1" 1280x60+320+0 && black "$1" 1280x60+320+1020
}
# The file whole, given the window's lines; the others at their defaults.
settings_are() {
    local volumes="music_volume 10 effects_volume 10"
    local keys="key_left Left key_right Right key_up Up key_down Down key_confirm Return Keypad Enter pad_confirm a"
    [ "$(tr '\n' ' ' <"$dir/settings.txt" 2>/dev/null)" = "$volumes $1 $keys " ]
}
# The mode is written once the window manager has been asked for it, which may be after the
# window has changed.
remembered() { wait_until 5 settings_are "$1"; }
title_shown() { probe match "$ATLAS" "$WORK/$1.png" TitleLogo 48 76 && probe match "$ATLAS" "$WORK/$1.png" MenuCursor 104 242; }
# The title enlarged 2x in the middle of a fullscreen shot, as it shows in the window (title_2x).
centred_title() {
    convert "$WORK/$1.png" -crop 1280x960+320+60 +repage "$WORK/$1_picture.png" &&
        same_image "$WORK/$1_picture.png" "$WORK/title_2x.png"
}
# shown_at_2x SHOT REGION X Y: the region at (X, Y) of the 2x picture in a fullscreen shot.
shown_at_2x() { picture_of "$1" "$1_small" && probe match "$ATLAS" "$WORK/$1_small.png" "$2" "$3" "$4"; }

# --- Windowed by default, then fullscreen on F11.
dir=$(run_dir screens)
start_game_window "$dir" screens
check "the window appears" test -n "$WID"
[ -n "$WID" ] || finish
check "the default window is 640 x 480 ($(size_of "$WID"))" has_size 640x480
check "title in the window" wait_shot_until 15 title title_shown title
check "the settings file is not written before the mode was ever changed" test ! -s "$dir/settings.txt"

tap F11
check "F11: the window covers the screen" wait_until 10 has_size 1920x1080
convert "$WORK/title.png" -sample 200% "$WORK/title_2x.png"
check "fullscreen: the 640 x 480 title enlarged 2x pixel for pixel, centred" \
    wait_shot_until -w root 10 full_title centred_title full_title
check "fullscreen: black bars around the picture" bars_black full_title
check "fullscreen is remembered" remembered "scale 1 fullscreen 1"

# Focus away for a while and back in fullscreen: the picture comes back whole.
focus_away
observe 0.7
focus_back
check "focus lost and regained: the same whole picture" \
    wait_shot_until -w root 10 refocused same_image "$WORK/refocused.png" "$WORK/full_title.png"
# Minimised and brought back (the window manager unmaps and maps it again): the same.
timeout 5 xdotool windowminimize --sync "$WID"
check "minimised: the window is unmapped" wait_until 10 bash -c "xwininfo -id $WID | grep -q IsUnMapped"
focus_window
wait_until 10 has_size 1920x1080
check "minimised and restored: the same whole picture" \
    wait_shot_until -w root 10 restored same_image "$WORK/restored.png" "$WORK/full_title.png"

# Alt+Enter switches back; its Return does not choose Start in the menu.
timeout 10 xdotool keydown alt keydown Return
sleep 0.3
timeout 10 xdotool keyup Return keyup alt
check "Alt+Enter: back to the 640 x 480 window" wait_until 10 has_size 640x480
# A game started by the Return would have faded the title out within a second.
observe 1
check "windowed again: the same title, no game started by the Return" \
    wait_shot_until 10 title_again same_image "$WORK/title_again.png" "$WORK/title.png"
check "the window is remembered" remembered "scale 1 fullscreen 0"

# --- Switching during a fade and in the pause menu.
# The Return of Alt+Enter is ignored until the game has read it released: the cursor moved down
# and back proves a later read (X delivers the keys in order).
tap Down
wait_shot_until 10 cursor_down probe match "$ATLAS" "$WORK/cursor_down.png" MenuCursor 104 266
tap Up
wait_shot_until 10 cursor_up probe match "$ATLAS" "$WORK/cursor_up.png" MenuCursor 104 242
hold Return
tap F11
check "F11 during the fade into play: fullscreen" wait_until 10 has_size 1920x1080
check "fullscreen play: stage 1 at 2x" wait_shot_until -w root 15 full_play shown_at_2x full_play SmallDigit1 46 30
check "fullscreen play: black bars" bars_black full_play
hold Return
check "fullscreen pause: the heading at 2x" \
    wait_shot_until -w root 10 full_pause shown_at_2x full_pause PauseHeading 159 148
check "fullscreen pause: the cursor at 2x" probe match "$ATLAS" "$WORK/full_pause_small.png" MenuCursor 100 244
tap F11
check "F11 in the pause menu: back to 640 x 480" wait_until 10 has_size 640x480
check "windowed pause: the heading" \
    wait_shot_until 10 pause_window probe match "$ATLAS" "$WORK/pause_window.png" PauseHeading 159 148
# The creatures behind the menu keep their walk animation; the HUD row above the maze stands still.
convert "$WORK/pause_window.png" -crop 640x60+0+0 +repage "$WORK/pause_window_hud.png"
convert "$WORK/full_pause_small.png" -crop 640x60+0+0 +repage "$WORK/pause_small_hud.png"
check "windowed pause: the same HUD as in fullscreen" same_image "$WORK/pause_window_hud.png" "$WORK/pause_small_hud.png"
hold Escape
wait_game 10
check "Escape ends the game with exit code 0" test "$GAME_STATUS" = 0
check "nothing on stderr" test ! -s "$WORK/screens.err"

# --- Options and the remembered mode.
# The titles below are compared with the first one, which showed a best of 0; the game above
# scores when a paint pickup happens to rise under the standing player.
rm -f "$dir/high.dat"
start_game_window "$dir" scaled --scale 2
check "--scale 2: a 1280 x 960 window" wait_until 10 has_size 1280x960
check "--scale 2: the title enlarged 2x pixel for pixel" \
    wait_shot_until 15 scaled_title same_image "$WORK/scaled_title.png" "$WORK/title_2x.png"
hold Escape
wait_game 10
check "--scale 2 is remembered" settings_are "scale 2 fullscreen 0"
start_game_window "$dir" remembered
check "started again without options: the remembered 1280 x 960" wait_until 10 has_size 1280x960
hold Escape
wait_game 10

start_game_window "$dir" toobig --scale 8
check "--scale 8 on a 1920 x 1080 desktop: cut to 2x ($(size_of "$WID"))" wait_until 10 has_size 1280x960
hold Escape
wait_game 10

start_game_window "$dir" fullscreen --fullscreen --scale 1
check "--fullscreen: starts covering the screen" wait_until 10 has_size 1920x1080
check "--fullscreen: the title at 2x" wait_shot_until -w root 15 started_full centred_title started_full
hold Escape
wait_game 10
check "--fullscreen --scale 1 is remembered" settings_are "scale 1 fullscreen 1"

printf 'scale banana\nfullscreen 7\n' >"$dir/settings.txt"
start_game_window "$dir" garbled
check "a garbled settings file: the default 640 x 480 window" wait_until 10 has_size 640x480
hold Escape
wait_game 10
# Each damaged line says so once, and nothing else is said.
check "a garbled settings file: one line on stderr for each damaged line" \
    test "$(grep -c 'is not a whole number' "$WORK/garbled.err")" = 2 -a "$(wc -l <"$WORK/garbled.err")" = 2

# --- The settings screen sets the window: the scale up to what fits (2 on 1920 x 1080), then
# fullscreen, each at once and remembered.
dir=$(run_dir settings_screen)
start_game_window "$dir" settings_screen
check "the title" wait_shot_until 15 settings_title title_shown settings_title
help_shows() { shot now && [ "$("$PROBE" help "$DATA/help.png" "$WORK/now.png")" = "$1" ]; }
tap F1
tap Return
tap Down
tap Down
check "the settings screen on the scale line" \
    wait_until 10 help_shows "settings line=2 music=10 effects=10 scale=1 fullscreen=0 keys=Left/Right/Up/Down/Return+Keypad_Enter"
tap Right
check "Right: a 1280 x 960 window at once" wait_until 10 has_size 1280x960
# The screen itself enlarged 2x like every frame: every second pixel is the 640 x 480 screen.
help_at_2x() {
    shot help2x && convert "$WORK/help2x.png" -sample 50% "$WORK/help2x_small.png" &&
        [ "$("$PROBE" help "$DATA/help.png" "$WORK/help2x_small.png")" = "$1" ]
}
check "the settings screen enlarged 2x with the window" \
    wait_until 10 help_at_2x "settings line=2 music=10 effects=10 scale=2 fullscreen=0 keys=Left/Right/Up/Down/Return+Keypad_Enter"
tap Right
observe 0.5
check "no further than what fits" has_size 1280x960
check "the scale is remembered" settings_are "scale 2 fullscreen 0"
tap Down
tap Right
check "fullscreen from the settings screen" wait_until 10 has_size 1920x1080
check "fullscreen is remembered" wait_until 5 settings_are "scale 2 fullscreen 1"
# The scale set in fullscreen is the window's when it comes back.
tap Up
tap Left
check "scale 1 set in fullscreen is remembered" wait_until 10 settings_are "scale 1 fullscreen 1"
check "and fullscreen stays" has_size 1920x1080
tap Down
tap Left
check "back in the window, at scale 1: 640 x 480" wait_until 10 has_size 640x480
hold Escape
wait_game 10
check "nothing on stderr" test ! -s "$WORK/settings_screen.err"

# --- --no-sound: a machine whose audio cannot open still plays.
dir=$(run_dir nosound)
SDL_AUDIODRIVER=nosuchdriver start_game "$dir" withsound
wait_until 10 grep -q Music "$WORK/withsound.err"
check "without --no-sound a missing audio device stops start-up" grep -q "DirectX Musicの初期化" "$WORK/withsound.err"
stop_game
SDL_AUDIODRIVER=nosuchdriver start_game_window "$dir" nosound --no-sound
check "--no-sound: the window appears without an audio device" test -n "$WID"
check "--no-sound: the title is shown" wait_shot_until 15 nosound_title title_shown nosound_title
check "--no-sound: the game runs" game_running
hold Escape
wait_game 10
check "--no-sound: exit code 0" test "$GAME_STATUS" = 0
finish
