#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# Installs into a scratch prefix and starts the launcher the way a user would: a first run,
# a directory that already holds some files, a read-only directory, and no usable home.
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
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME -u HOME "$@" \
        timeout -k 5 30 "$WORK/prefix/bin/pimbleroo" 2>"$WORK/$name.err" || status=$?
}
game_ran() { grep -q "アプリケーションの初期化を失敗しました" "$WORK/$1.err"; }

# --- First run: the user's directory is made and every data file linked into it.
launch first XDG_DATA_HOME="$WORK/data"
check "first run: the game's exit code 1 for a failed start ($status)" test "$status" -eq 1
check "first run: the game ran and stopped at its window step" game_ran first
user="$WORK/data/pimbleroo"
for f in bitmap.png help.png icon.png music0.mid wave04.wav; do
    check "first run: $f linked into the user's directory" bash -c "test -L '$user/$f' && test -e '$user/$f'"
done

# --- Only what is missing is linked: a file of the user's own stays, a dangling link is mended.
rm "$user/music0.mid" "$user/wave04.wav"
cp "$WORK/prefix/share/pimbleroo/wave05.wav" "$user/wave04.wav"
ln -sfn "$WORK/gone/bitmap.png" "$user/bitmap.png"
launch again HOME="$WORK/home" XDG_DATA_HOME="$WORK/data"
check "again: the game ran" game_ran again
check "again: the missing music0.mid is linked" test -L "$user/music0.mid"
check "again: the user's own wave04.wav is kept" bash -c "test -f '$user/wave04.wav' && test ! -L '$user/wave04.wav'"
check "again: the dangling bitmap.png link points at the install" \
    test "$(readlink -f "$user/bitmap.png")" = "$(readlink -f "$WORK/prefix/share/pimbleroo/bitmap.png")"

# --- A read-only directory that holds the files: the game runs, it only cannot save. Root may
# write anywhere, so then an unprivileged user runs it.
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
mkdir -p "$WORK/ro/pimbleroo"
for f in "$WORK/prefix/share/pimbleroo"/*; do ln -s "$f" "$WORK/ro/pimbleroo/"; done
chmod -R a-w "$WORK/ro"
launch readonly XDG_DATA_HOME="$WORK/ro" "${as_user[@]}"
check "read-only directory: the game's exit code 1 for a failed start ($status)" test "$status" -eq 1
check "read-only directory: the game ran" game_ran readonly
check "read-only directory: no complaint from the launcher" bash -c "! grep -q '^pimbleroo:\|ln:\|mkdir:' '$WORK/readonly.err'"

# --- No usable home: one clear line, no game, nothing written elsewhere.
launch nohome
check "no HOME nor XDG_DATA_HOME: exit code 1 ($status)" test "$status" -eq 1
check "no HOME nor XDG_DATA_HOME: one line on stderr" test "$(wc -l <"$WORK/nohome.err")" -eq 1
check "no HOME nor XDG_DATA_HOME: the line names them" grep -q "HOME and XDG_DATA_HOME are not set" "$WORK/nohome.err"
check "no HOME nor XDG_DATA_HOME: the game did not run" bash -c "! grep -q 初期化 '$WORK/nohome.err'"

touch "$WORK/a-file"
launch unwritable HOME="$WORK/a-file/home"
check "unwritable home: exit code 1 ($status)" test "$status" -eq 1
check "unwritable home: one line on stderr" test "$(wc -l <"$WORK/unwritable.err")" -eq 1
check "unwritable home: the line says what to set" grep -q "cannot create .* set HOME or XDG_DATA_HOME" "$WORK/unwritable.err"
cat "$WORK"/*.err | sed 's/^/  stderr: /' | sort -u | head -20

echo "$failures failed"
[ "$failures" -eq 0 ]
