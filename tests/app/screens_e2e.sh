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

WM_PID=
stop_wm() { [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null; WM_PID=; }
trap 'e2e_cleanup; stop_wm' EXIT
openbox --sm-disable >"$WORK/wm.log" 2>&1 &
WM_PID=$!
# The window manager is up once it has claimed the screen.
wait_until 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"
check "a window manager runs" bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"

size_of() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
has_size() { [ "$(size_of "$WID")" = "$1" ]; }
root_shot() { timeout 20 import -window root "$WORK/$1.png"; }
# The 2x picture in a 1920 x 1080 shot, brought back to 640 x 480 by taking every second pixel.
picture_of() { convert "$WORK/$1.png" -crop 1280x960+320+60 +repage -sample 50% "$WORK/$2.png"; }
# Same pixels: ImageMagick counts the differing ones.
same_image() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
# The whole area of the shot is black.
black() { [ "$(convert "$WORK/$1.png" -crop "$2" +repage -format '%[max]' info:)" = "0" ]; }
bars_black() {
    black "$1" 320x1080+0+0 && black "$1" 320x1080+1600+0 && black "$1" 1280x60+320+0 && black "$1" 1280x60+320+1020
}
# A window manager may leave a new window without the focus on a busy machine; keys go to the
# focused window, so give it the focus before typing.
focus_game() { [ -n "$WID" ] && timeout 5 xdotool windowactivate --sync "$WID" 2>/dev/null; sleep 0.2; }
settings_are() { [ "$(tr '\n' ' ' <"$dir/settings.txt" 2>/dev/null)" = "$1" ]; }
# The lines after the window's, at their defaults.
REST="music_volume 10 effects_volume 10 wasd_keys 0 "

# --- Windowed by default, then fullscreen on F11.
dir=$(run_dir screens)
start_game_window "$dir" screens
check "the window appears" test -n "$WID"
[ -n "$WID" ] || finish
focus_game
check "the default window is 640 x 480 ($(size_of "$WID"))" has_size 640x480
sleep 1
shot title
check "title in the window" probe match "$ATLAS" "$WORK/title.png" TitleLogo 48 76
check "the settings file is not written before the mode was ever changed" test ! -s "$dir/settings.txt"

tap F11
check "F11: the window covers the screen" wait_until 10 has_size 1920x1080
sleep 0.7
root_shot full_title
convert "$WORK/title.png" -sample 200% "$WORK/title_2x.png"
convert "$WORK/full_title.png" -crop 1280x960+320+60 +repage "$WORK/full_title_picture.png"
check "fullscreen: the 640 x 480 title enlarged 2x pixel for pixel, centred" \
    same_image "$WORK/full_title_picture.png" "$WORK/title_2x.png"
check "fullscreen: black bars around the picture" bars_black full_title
check "fullscreen is remembered" settings_are "scale 1 fullscreen 1 $REST"

# Focus away and back in fullscreen: the picture comes back whole.
ROOT=$(xwininfo -root | awk '/Window id:/ {print $4}')
timeout 5 xdotool windowfocus "$ROOT"
sleep 0.7
timeout 5 xdotool windowfocus --sync "$WID"
sleep 0.7
root_shot refocused
check "focus lost and regained: the same whole picture" same_image "$WORK/refocused.png" "$WORK/full_title.png"
# Minimised and brought back (the window manager unmaps and maps it again): the same.
timeout 5 xdotool windowminimize --sync "$WID"
sleep 0.5
check "minimised: the window is unmapped" bash -c "xwininfo -id $WID | grep -q IsUnMapped"
timeout 5 xdotool windowactivate --sync "$WID" 2>/dev/null
wait_until 10 has_size 1920x1080
sleep 0.7
root_shot restored
check "minimised and restored: the same whole picture" same_image "$WORK/restored.png" "$WORK/full_title.png"

# Alt+Enter switches back; its Return does not choose Start in the menu.
timeout 10 xdotool keydown alt keydown Return
sleep 0.3
timeout 10 xdotool keyup Return keyup alt
check "Alt+Enter: back to the 640 x 480 window" wait_until 10 has_size 640x480
sleep 1
shot title_again
check "windowed again: the same title, no game started by the Return" \
    same_image "$WORK/title_again.png" "$WORK/title.png"
check "the window is remembered" settings_are "scale 1 fullscreen 0 $REST"

# --- Switching during a fade and in the pause menu.
hold Return
tap F11
check "F11 during the fade into play: fullscreen" wait_until 10 has_size 1920x1080
sleep 1.5
root_shot full_play
picture_of full_play play_small
check "fullscreen play: stage 1 at 2x" probe match "$ATLAS" "$WORK/play_small.png" SmallDigit1 46 30
check "fullscreen play: black bars" bars_black full_play
hold Return
sleep 0.5
root_shot full_pause
picture_of full_pause pause_small
check "fullscreen pause: the heading at 2x" probe match "$ATLAS" "$WORK/pause_small.png" PauseHeading 159 148
check "fullscreen pause: the cursor at 2x" probe match "$ATLAS" "$WORK/pause_small.png" MenuCursor 100 244
tap F11
check "F11 in the pause menu: back to 640 x 480" wait_until 10 has_size 640x480
sleep 0.7
shot pause_window
check "windowed pause: the heading" probe match "$ATLAS" "$WORK/pause_window.png" PauseHeading 159 148
# The creatures behind the menu keep their walk animation; the HUD row above the maze stands still.
convert "$WORK/pause_window.png" -crop 640x60+0+0 +repage "$WORK/pause_window_hud.png"
convert "$WORK/pause_small.png" -crop 640x60+0+0 +repage "$WORK/pause_small_hud.png"
check "windowed pause: the same HUD as in fullscreen" same_image "$WORK/pause_window_hud.png" "$WORK/pause_small_hud.png"
hold Escape
wait_game 10
check "Escape ends the game with exit code 0" test "$GAME_STATUS" = 0
check "nothing on stderr" test ! -s "$WORK/screens.err"

# --- Options and the remembered mode.
start_game_window "$dir" scaled --scale 2
focus_game
check "--scale 2: a 1280 x 960 window" wait_until 10 has_size 1280x960
sleep 1
shot scaled_title
check "--scale 2: the title enlarged 2x pixel for pixel" same_image "$WORK/scaled_title.png" "$WORK/title_2x.png"
hold Escape
wait_game 10
check "--scale 2 is remembered" settings_are "scale 2 fullscreen 0 $REST"
start_game_window "$dir" remembered
focus_game
check "started again without options: the remembered 1280 x 960" wait_until 10 has_size 1280x960
hold Escape
wait_game 10

start_game_window "$dir" toobig --scale 8
focus_game
check "--scale 8 on a 1920 x 1080 desktop: cut to 2x ($(size_of "$WID"))" wait_until 10 has_size 1280x960
hold Escape
wait_game 10

start_game_window "$dir" fullscreen --fullscreen --scale 1
focus_game
check "--fullscreen: starts covering the screen" wait_until 10 has_size 1920x1080
sleep 1
root_shot started_full
check "--fullscreen: the title at 2x" \
    bash -c "convert '$WORK/started_full.png' -crop 1280x960+320+60 +repage '$WORK/started_full_picture.png' &&
             [ \"\$(compare -metric AE '$WORK/started_full_picture.png' '$WORK/title_2x.png' null: 2>&1)\" = 0 ]"
hold Escape
wait_game 10
check "--fullscreen --scale 1 is remembered" settings_are "scale 1 fullscreen 1 $REST"

printf 'scale banana\nfullscreen 7\n' >"$dir/settings.txt"
start_game_window "$dir" garbled
focus_game
check "a garbled settings file: the default 640 x 480 window" wait_until 10 has_size 640x480
hold Escape
wait_game 10
check "a garbled settings file: nothing on stderr" test ! -s "$WORK/garbled.err"

# --- The settings screen sets the window: the scale up to what fits (2 on 1920 x 1080), then
# fullscreen, each at once and remembered.
dir=$(run_dir settings_screen)
start_game_window "$dir" settings_screen
focus_game
help_shows() { shot now && [ "$("$PROBE" help "$DATA/help.png" "$WORK/now.png")" = "$1" ]; }
tap F1
tap Return
tap Down
tap Down
check "the settings screen on the scale line" \
    wait_until 10 help_shows "settings line=2 music=10 effects=10 scale=1 fullscreen=0 keys=arrows"
tap Right
check "Right: a 1280 x 960 window at once" wait_until 10 has_size 1280x960
# The screen itself enlarged 2x like every frame: every second pixel is the 640 x 480 screen.
help_at_2x() {
    shot help2x && convert "$WORK/help2x.png" -sample 50% "$WORK/help2x_small.png" &&
        [ "$("$PROBE" help "$DATA/help.png" "$WORK/help2x_small.png")" = "$1" ]
}
check "the settings screen enlarged 2x with the window" \
    wait_until 10 help_at_2x "settings line=2 music=10 effects=10 scale=2 fullscreen=0 keys=arrows"
tap Right
sleep 0.5
check "no further than what fits" has_size 1280x960
check "the scale is remembered" settings_are "scale 2 fullscreen 0 $REST"
tap Down
tap Right
check "fullscreen from the settings screen" wait_until 10 has_size 1920x1080
check "fullscreen is remembered" wait_until 5 settings_are "scale 2 fullscreen 1 $REST"
# The scale set in fullscreen is the window's when it comes back.
tap Up
tap Left
check "scale 1 set in fullscreen is remembered" wait_until 10 settings_are "scale 1 fullscreen 1 $REST"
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
focus_game
check "--no-sound: the window appears without an audio device" test -n "$WID"
sleep 1
check "--no-sound: the game runs" game_running
hold Escape
wait_game 10
check "--no-sound: exit code 0" test "$GAME_STATUS" = 0
finish
