#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# Installs into a scratch prefix and starts the launcher the way a user would: a first run, the
# arguments and directory it runs the game with, a directory an earlier version played in, a
# read-only directory, and no usable home.
# Usage: install_test.sh BUILD_DIR
set -u
BUILD=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/pimble-install-XXXXXX")
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
export LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy
failures=0
check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}

cmake --install "$BUILD" --prefix "$WORK/prefix" >/dev/null || { echo "install failed"; exit 1; }
for f in bin/pimbleroo libexec/pimbleroo/pimbleroo share/pimbleroo/bitmap.png share/pimbleroo/help.png \
         share/pimbleroo/music3.mid \
         share/pimbleroo/wave13.wav share/applications/pimbleroo.desktop share/man/man6/pimbleroo.6 \
         share/metainfo/io.github.pimbleroo.Pimbleroo.metainfo.xml; do
    check "installed: $f" test -e "$WORK/prefix/$f"
done
for size in 16 24 32 48 64 128 256; do
    check "installed: the ${size}px icon" test -e "$WORK/prefix/share/icons/hicolor/${size}x${size}/apps/pimbleroo.png"
done
# Everyone may read the scratch tree, so the launcher can also run as an unprivileged user.
chmod -R a+rX "$WORK"

# launch NAME [VAR=VALUE]...: runs the launcher with no display (the default video drivers), so
# the game stops at its window step: enough to see whether and where the launcher ran it.
# Sets status; stderr goes to $WORK/NAME.err.
launch() {
    local name=$1
    shift
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u HOME "$@" \
        timeout -k 5 30 "$WORK/prefix/bin/pimbleroo" 2>"$WORK/$name.err" || status=$?
}
game_ran() { grep -q "アプリケーションの初期化を失敗しました" "$WORK/$1.err"; }

# --- First run: the user's two directories are made; nothing is linked, the data files are
# read where they are installed.
launch first XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config"
check "first run: the game's exit code 1 for a failed start ($status)" test "$status" -eq 1
check "first run: the game ran and stopped at its window step" game_ran first
user="$WORK/data/pimbleroo" config="$WORK/config/pimbleroo"
check "first run: the user's data directory is made" test -d "$user"
check "first run: the user's settings directory is made" test -d "$config"
check "first run: no link anywhere" test -z "$(find "$WORK/data" "$WORK/config" -type l)"

# The arguments the game is given, and the directory it runs in: a stand-in for the binary
# writes them down.
real="$WORK/prefix/libexec/pimbleroo/pimbleroo"
mv "$real" "$real.real"
printf '#!/bin/sh\npwd > "%s/ran"\nprintf "%%s\\n" "$@" >> "%s/ran"\n' "$WORK" "$WORK" > "$real"
chmod a+rx "$real"
launch arguments HOME="$WORK/home"
check "arguments: the game runs in ~/.local/share/pimbleroo" test "$(sed -n 1p "$WORK/ran")" = "$WORK/home/.local/share/pimbleroo"
check "arguments: the data directory is the installed one" \
    test "$(sed -n 2,3p "$WORK/ran" | tr '\n' ' ')" = "--data-dir $(cd "$WORK/prefix/share/pimbleroo" && pwd -P) "
check "arguments: settings.txt is kept in ~/.config/pimbleroo" \
    test "$(sed -n 4,5p "$WORK/ran" | tr '\n' ' ')" = "--settings-dir $WORK/home/.config/pimbleroo "
mv "$real.real" "$real"

# --- A directory an earlier version played in: its settings move, its links to the installed
# files go (also one a moved install left dangling), and nothing else of the player's changes.
old="$WORK/old/pimbleroo"
mkdir -p "$old/replays"
# 1.1.0 linked each file through the launcher's directory.
for f in "$WORK/prefix/share/pimbleroo"/*; do ln -s "$WORK/prefix/bin/../share/pimbleroo/${f##*/}" "$old/"; done
ln -sfn "/usr/games/../share/games/pimbleroo/bitmap.png" "$old/bitmap.png"
printf 'scale 2\n' >"$old/settings.txt"
printf '\001\002' >"$old/high.dat"
printf 'mine\n' >"$old/replays/game.pimrec"
ln -s "$WORK/prefix/share/pimbleroo/music0.mid" "$old/my-tune.mid"  # the player's own link
rm "$old/wave04.wav"  # the link made above: the player put a file of their own there
cp "$WORK/prefix/share/pimbleroo/wave05.wav" "$old/wave04.wav"     # the player's own file
launch takeover XDG_DATA_HOME="$WORK/old" XDG_CONFIG_HOME="$WORK/oldconfig"
check "takeover: the game ran" game_ran takeover
check "takeover: settings.txt moved" bash -c "test ! -e '$old/settings.txt' && test \"\$(cat '$WORK/oldconfig/pimbleroo/settings.txt')\" = 'scale 2'"
check "takeover: the links to the installed files are gone" test -z "$(find "$old" -type l ! -name my-tune.mid)"
check "takeover: the player's own link stays" test -L "$old/my-tune.mid"
check "takeover: the player's own wave04.wav stays" cmp -s "$old/wave04.wav" "$WORK/prefix/share/pimbleroo/wave05.wav"
check "takeover: high.dat and the recordings stay" \
    bash -c "test \"\$(od -An -tx1 '$old/high.dat' | tr -d ' ')\" = 0102 && grep -q mine '$old/replays/game.pimrec'"
# Settings already in the new place are never overwritten; the old ones are then left alone.
printf 'scale 3\n' >"$old/settings.txt"
launch again XDG_DATA_HOME="$WORK/old" XDG_CONFIG_HOME="$WORK/oldconfig"
check "again: the settings in the new place are kept" grep -q 'scale 2' "$WORK/oldconfig/pimbleroo/settings.txt"
check "again: the old settings are left where they are" grep -q 'scale 3' "$old/settings.txt"

# --- A read-only directory: the game runs, it only cannot save. Root may write anywhere, so
# then an unprivileged user runs it.
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
mkdir -p "$WORK/ro/pimbleroo" "$WORK/roconfig/pimbleroo"
chmod -R a-w "$WORK/ro" "$WORK/roconfig"
launch readonly XDG_DATA_HOME="$WORK/ro" XDG_CONFIG_HOME="$WORK/roconfig" "${as_user[@]}"
check "read-only directory: the game's exit code 1 for a failed start ($status)" test "$status" -eq 1
check "read-only directory: the game ran" game_ran readonly
check "read-only directory: no complaint from the launcher" bash -c "! grep -q '^pimbleroo:\|mv:\|rm:\|mkdir:' '$WORK/readonly.err'"

# --- No usable home: one clear line, no game, nothing written elsewhere.
launch nohome
check "no HOME nor XDG_DATA_HOME: exit code 1 ($status)" test "$status" -eq 1
check "no HOME nor XDG_DATA_HOME: one line on stderr" test "$(wc -l <"$WORK/nohome.err")" -eq 1
check "no HOME nor XDG_DATA_HOME: the line names them" grep -q "set HOME, or XDG_DATA_HOME and XDG_CONFIG_HOME" "$WORK/nohome.err"
check "no HOME nor XDG_DATA_HOME: the game did not run" bash -c "! grep -q 初期化 '$WORK/nohome.err'"

touch "$WORK/a-file"
launch unwritable HOME="$WORK/a-file/home"
check "unwritable home: exit code 1 ($status)" test "$status" -eq 1
check "unwritable home: one line on stderr" test "$(wc -l <"$WORK/unwritable.err")" -eq 1
check "unwritable home: the line says what to set" grep -q "cannot create .* set HOME, XDG_DATA_HOME or XDG_CONFIG_HOME" "$WORK/unwritable.err"
cat "$WORK"/*.err | sed 's/^/  stderr: /' | sort -u | head -20

echo "$failures failed"
[ "$failures" -eq 0 ]
