#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The start-up failure box under Xvfb, read from screenshots: its Japanese text shows whatever
# locale the game was started in, and a sound font that fails (named on the command line or in
# settings.txt, failing at once or while the game already runs) ends the game with the sound
# message in that box.
# Usage (inside an X server, see with_xvfb.sh): failure_box_e2e.sh GAME_BINARY DATA_DIR SOUND_FONT
set -u
GAME=$1 DATA=$2 FONT=$3
. "$(dirname "$0")/e2e_lib.sh"

# The width in pixels of what is drawn in the upper half of a box (its text; the OK button is
# in the lower half): the box's own background is trimmed away.
ink_width() { convert "$1" -crop 100%x50%+0+0 +repage -fuzz 10% -trim -format '%w' info: 2>/dev/null; }

whole_text() { [ "$(ink_width "$1")" -ge 250 ] 2>/dev/null; }

# box NAME MESSAGE: finds the box, reads its text from a screenshot, and closes it with Return.
box() {
    local name=$1 message=$2 id width
    id=$(window_by_tree_name "初期化失敗" 15)
    check "$name: a box captioned 初期化失敗" test -n "$id"
    [ -n "$id" ] || return
    wait_viewable "$id"
    # The Latin letters alone ("DirectX Music") take about 110 pixels; the whole line over 300.
    # The box draws its text a moment after it is mapped.
    wait_shot_until -w "$id" 10 "$name-box" whole_text "$WORK/$name-box.png"
    width=$(ink_width "$WORK/$name-box.png")
    check "$name: the box shows its whole text, Japanese too (${width:-no} pixels wide)" test "${width:-0}" -ge 250
    check "$name: the $message message on stderr" grep -q "DirectX ${message}の初期化を失敗しました" "$WORK/$name.err"
    grep -q "DirectX ${message}" "$WORK/$name.err" || sed 's/^/      stderr: /' "$WORK/$name.err"
    focus_window "$id" && tap Return
    wait_game 10
    check "$name: the box closes and the game ends with exit code 1 ($GAME_STATUS)" test "$GAME_STATUS" = 1
}

# --- The graphics failure in environments whose locale has no Japanese: POSIX, and a UTF-8
# locale that is named but not installed.
for locale in POSIX xx_YY.UTF-8; do
    dir=$(run_dir "noatlas-$locale")
    rm "$dir/bitmap.png"
    (cd "$dir" && exec env -u LANG -u LANGUAGE LC_ALL="$locale" setsid "$GAME" 2>"$WORK/locale-$locale.err") &
    GAME_PID=$!
    box "locale-$locale" Graphics
done

# --- A sound font named in settings.txt that is not there: the sound message at start-up.
dir=$(run_dir missingfont)
echo "sound_font $WORK/no-such-font.sf2" >"$dir/settings.txt"
start_game "$dir" missingfont
box missingfont Music
check "missingfont: the reason names the file" grep -q "no usable sound font: $WORK/no-such-font.sf2" "$WORK/missingfont.err"

# --- A font that starts like one but is cut short: it fails while the game already runs.
head -c 65536 "$FONT" >"$WORK/cut.sf2"
dir=$(run_dir cutfont)
start_game "$dir" cutfont --sound-font "$WORK/cut.sf2"
check "cutfont: the game window opens" find_window
box cutfont Music
check "cutfont: the reason names the file" grep -q "cannot load the sound font $WORK/cut.sf2" "$WORK/cutfont.err"
finish
