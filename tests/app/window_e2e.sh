#!/usr/bin/env bash
# The real game in a window under Xvfb, driven with xdotool and read from screenshots.
# Usage (inside an X server): window_e2e.sh GAME_BINARY DATA_DIR SHOT_PROBE
set -u
GAME=$1 DATA=$2 PROBE=$3
ATLAS=$DATA/bitmap.png
WORK=$(mktemp -d /tmp/pimble-e2e-XXXXXX)
trap 'kill $GAME_PID 2>/dev/null; rm -rf "$WORK"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
    local what=$1; shift
    if "$@"; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}
hold() { xdotool keydown "$1"; sleep "${2:-0.3}"; xdotool keyup "$1"; }
shot() { import -window "$WID" "$WORK/$1.png"; }
probe() { "$PROBE" "$@" >/dev/null; }

export SDL_AUDIODRIVER=dummy
run_dir() {  # a fresh directory holding the game's data files, as an install would set up
    local dir=$WORK/$1
    mkdir -p "$dir"
    for f in "$DATA"/bitmap.png "$DATA"/icon.png "$DATA"/music*.mid "$DATA"/wave*.wav; do ln -s "$f" "$dir/"; done
    echo "$dir"
}

# --- Start-up failures end with their message on stderr and exit code 0.
dir=$(run_dir nodisplay)
(cd "$dir" && DISPLAY= SDL_VIDEODRIVER=x11 "$GAME" 2>"$WORK/nodisplay.err")
check "no display: exit code 0" test $? -eq 0
check "no display: the window failure message" grep -q "アプリケーションの初期化を失敗しました(´･ω･\`)" "$WORK/nodisplay.err"

dir=$(run_dir noatlas)
rm "$dir/bitmap.png"
(cd "$dir" && exec "$GAME" 2>"$WORK/noatlas.err") &
GAME_PID=$!
for _ in $(seq 50); do grep -q Graphics "$WORK/noatlas.err" 2>/dev/null && break; sleep 0.1; done
check "missing bitmap.png: the graphics failure message" \
    grep -q "DirectX Graphicsの初期化を失敗しました(´･ω･\`)" "$WORK/noatlas.err"
# Dismiss the message box (xdotool's search does not see its name; the window tree does).
BOX=
for _ in $(seq 50); do
    BOX=$(xwininfo -root -tree | awk '/"初期化失敗"/ {print $1; exit}')
    [ -n "$BOX" ] && break
    sleep 0.1
done
check "missing bitmap.png: a message box captioned 初期化失敗" test -n "$BOX"
[ -n "$BOX" ] && xdotool windowfocus --sync "$BOX" && xdotool key Return
for _ in $(seq 50); do kill -0 $GAME_PID 2>/dev/null || break; sleep 0.1; done
if kill -0 $GAME_PID 2>/dev/null; then kill $GAME_PID; fi
wait $GAME_PID
check "missing bitmap.png: exit code 0" test $? -eq 0

# --- The game proper, with a high score of 300 on file.
dir=$(run_dir play)
printf '\x01\x2C' >"$dir/high.dat"
(cd "$dir" && exec "$GAME" 2>"$WORK/play.err") &
GAME_PID=$!
WID=$(timeout 10 xdotool search --sync --name '^Pimbleroo$' | head -1)
check "the window appears" test -n "$WID"
geometry=$(xwininfo -id "$WID" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
check "the drawing area is 640 x 480 ($geometry)" test "$geometry" = "640x480"
sleep 1

shot title
check "title: the logo" probe match "$ATLAS" "$WORK/title.png" TitleLogo 48 76
check "title: the cursor on Start" probe match "$ATLAS" "$WORK/title.png" MenuCursor 104 242
hi=$("$PROBE" number "$ATLAS" "$WORK/title.png" 508 30 7)
check "title: high score 0030000 from high.dat ($hi)" test "$hi" = "0030000"

# A quick tap, pressed and released between two polls, still moves the cursor.
xdotool key Down
sleep 0.3
shot tapped
check "a quick tap of Down moves the cursor to Quit" probe match "$ATLAS" "$WORK/tapped.png" MenuCursor 104 266
xdotool key Up
sleep 0.3

hold Return
sleep 1.2
shot play
check "after Return: stage 1 in play" probe match "$ATLAS" "$WORK/play.png" SmallDigit1 46 30
score=$("$PROBE" number "$ATLAS" "$WORK/play.png" 308 30 7)
check "after Return: score 0000000 ($score)" test "$score" = "0000000"

# The player stands in the maze once it has risen; held arrows walk it.
sleep 1.5
shot before_walk
start=$("$PROBE" player "$ATLAS" "$WORK/before_walk.png")
check "the player stands on a cell ($start)" test "$start" != "none"
moved=none
for key in Right Down Left Up; do
    hold $key 1.0
    sleep 0.7
    shot after_walk
    now=$("$PROBE" player "$ATLAS" "$WORK/after_walk.png")
    if [ "$now" != "$start" ] && [ "$now" != "none" ]; then moved="$start -> $now ($key)"; break; fi
done
check "the player walks on held arrows: $moved" test "$moved" != "none"

hold Return
sleep 0.5
shot pause
check "pause: the heading" probe match "$ATLAS" "$WORK/pause.png" PauseHeading 159 148
check "pause: the cursor on Resume" probe match "$ATLAS" "$WORK/pause.png" MenuCursor 100 244
hold Return
sleep 0.5
shot resumed
check "resume: the pause screen is gone" bash -c "! '$PROBE' match '$ATLAS' '$WORK/resumed.png' PauseHeading 159 148"

# Another window takes the focus: everything stands still.
ROOT=$(xwininfo -root | awk '/Window id:/ {print $4}')
xdotool windowfocus "$ROOT"
sleep 0.5
shot frozen1
sleep 1.5
shot frozen2
check "without focus the screen does not change" probe same "$WORK/frozen1.png" "$WORK/frozen2.png"
xdotool windowfocus --sync "$WID"
sleep 1.3
shot thawed
check "with the focus back the game runs again" bash -c "! '$PROBE' same '$WORK/frozen2.png' '$WORK/thawed.png'"

read -r cpu _ < <(ps -o %cpu= -o etimes= -p $GAME_PID)
echo "info  CPU share of one core over the run so far: ${cpu}%"

hold Escape
for _ in $(seq 50); do kill -0 $GAME_PID 2>/dev/null || break; sleep 0.1; done
wait $GAME_PID
check "Escape ends the game with exit code 0" test $? -eq 0
check "quitting does not write high.dat" test "$(od -An -tx1 "$dir/high.dat" | tr -d ' \n')" = "012c"
check "nothing on stderr" test ! -s "$WORK/play.err"

echo "$failures failed"
[ "$failures" -eq 0 ]
