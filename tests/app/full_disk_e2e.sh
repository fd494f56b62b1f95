#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The disk fills up under a game in play, on a 2 MB file system of the test's own (a tmpfs in a
# mount namespace of its own): the recording's written pieces stay as its .part and replay as
# cut short; a best and a settings change that cannot be saved leave their files whole and are
# said once each on stderr, and in the window's title. Skipped (status 77) only where no file
# system can be mounted; the unit tests inject the same failures everywhere.
# Usage (inside an X server, see with_xvfb.sh): full_disk_e2e.sh GAME_BINARY DATA_DIR SHOT_PROBE SIMULATOR
set -u
if [ -z "${PIMBLE_OWN_MOUNTS:-}" ]; then
    if ! unshare -m --propagation private true 2>/dev/null; then
        echo "skip: no mount namespace of our own here (unshare -m needs root)"
        exit 77
    fi
    PIMBLE_OWN_MOUNTS=1 exec unshare -m --propagation private "$0" "$@"
fi
GAME=$1 DATA=$2 PROBE=$3 SIM=$4
ATLAS=$DATA/bitmap.png
. "$(dirname "$0")/e2e_lib.sh"
stored() { od -An -tu1 "$1" | awk '{print $1 * 256 + $2, NF}'; }  # value and byte count
shows() { "$PROBE" match "$ATLAS" "$WORK/$1.png" "$2" "$3" "$4" >/dev/null; }
title() { timeout 5 xdotool getwindowname "$WID" 2>/dev/null; }
shopt -s nullglob

small=$WORK/small
mkdir -p "$small"
if ! mount -t tmpfs -o size=2m tmpfs "$small" 2>"$WORK/mount.err"; then
    echo "skip: cannot mount a small file system: $(cat "$WORK/mount.err")"
    exit 77
fi
trap 'e2e_cleanup_and_unmount' EXIT
e2e_cleanup_and_unmount() {
    stop_game
    umount "$small" 2>/dev/null
    e2e_cleanup
}

dir=$small/game
mkdir -p "$dir"
for f in "$DATA"/bitmap.png "$DATA"/help.png "$DATA"/icon.png "$DATA"/music*.mid "$DATA"/wave*.wav; do
    ln -s "$f" "$dir/"
done
printf 'music_volume 7\n' >"$dir/settings.txt"
printf '\x01\x2C' >"$dir/high.dat"
start_game_window "$dir" full
check "the window appears" test -n "$WID"
[ -n "$WID" ] || finish
check "the title is drawn" wait_shot_until 15 title shows title TitleLogo 48 76
hold Return
check "Return starts stage 1" wait_shot_until 15 play shows play SmallDigit1 46 30
play_for() {  # play_for SECONDS: walks round and round
    local started=$SECONDS
    while [ $((SECONDS - started)) -lt "$1" ]; do
        for key in Right Down Left Up; do hold $key 0.4; done
    done
}
part_size() { local p=("$dir"/replays/*.pimrec.part); stat -c %s "${p[0]:-/dev/null}" 2>/dev/null || echo 0; }
check "the recording under way is on the disk" wait_until 10 bash -c "ls '$dir'/replays/*.pimrec.part >/dev/null 2>&1"
header=$(part_size)
# More than one piece of the recording (10 s of play each) reaches the disk before it fills.
started=$SECONDS
play_for 12
check "pieces of the recording reach the disk" wait_until 20 bash -c "[ \$(stat -c %s '$dir'/replays/*.pimrec.part) -gt $header ]"
written=$(part_size)
rate=$(((written - header) / (SECONDS - started) + 1))  # bytes a second, on this machine now
# The best on file falls below the best shown (300), and the disk fills.
printf '\x00\x00' >"$dir/high.dat"
dd if=/dev/zero of="$small/filler" bs=4k 2>/dev/null
check "the disk is full" test "$(df --output=avail "$small" | tail -1 | tr -d ' ')" = 0
# The .part's last page still has room: play on until the game has tried to write twice that
# much, and a piece more.
slack=$(((written + 4095) / 4096 * 4096 - written))
more=$((2 * slack / rate + 11))
echo "info  $written bytes written, $rate a second; $slack bytes left in the last page: $more s more"
play_for $((more < 100 ? more : 100))
# F11: a settings change the game tries to save.
hold F11
# (A best saved at a stage's end may have failed too: "the best score and the settings ...".)
check "the window's title says the settings could not be saved ($(title))" \
    wait_until 10 bash -c "[[ \"\$(timeout 5 xdotool getwindowname $WID)\" =~ ^Pimbleroo:\ (the\ best\ score\ and\ )?the\ settings\ could\ not\ be\ saved$ ]]"
hold Escape
wait_game 10
check "the game ends with exit status 0 ($GAME_STATUS)" test "$GAME_STATUS" = 0
err=$WORK/full.err
check "stderr says once that the settings could not be saved: $(tr '\n' ' ' <"$err" | head -c 400)" \
    test "$(grep -c 'the settings could not be saved in settings.txt: No space left on device' "$err")" = 1
check "and once that the best could not be saved" \
    test "$(grep -c 'the best score could not be saved in high.dat: No space left on device' "$err")" = 1
check "and where the recording's written pieces stay" grep -q 'what was written stays in replays/.*\.pimrec\.part' "$err"
check "high.dat is whole: $(stored "$dir/high.dat") (0, 2 bytes)" test "$(stored "$dir/high.dat")" = "0 2"
check "settings.txt is whole" test "$(cat "$dir/settings.txt")" = "music_volume 7"
parts=("$dir"/replays/*.pimrec.part)
check "the recording stays as its .part (${#parts[@]})" test "${#parts[@]}" = 1
[ "${#parts[@]}" = 1 ] || finish
echo "info  .part: $written bytes before the disk filled, $(stat -c %s "${parts[0]}") at the end"
out=$(timeout -k 5 60 "$SIM" --replay "${parts[0]}")
status=$?
played=$(grep -o 'played [0-9]* s' <<<"$out" | grep -o '[0-9]*')
check "it replays as cut short, with the first 10 s or more ($status: $out)" \
    bash -c "[ $status -eq 3 ] && grep -q 'cut short' <<<'$out' && [ '${played:-0}' -ge 10 ]"
finish
