#!/usr/bin/env bash
# Installs into a scratch prefix and starts the launcher the way a user would.
# Usage: install_test.sh BUILD_DIR
set -eu
BUILD=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/pimble-install-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cmake --install "$BUILD" --prefix "$WORK/prefix" >/dev/null
for f in bin/pimbleroo libexec/pimbleroo/pimbleroo share/pimbleroo/bitmap.png share/pimbleroo/music3.mid \
         share/pimbleroo/wave13.wav share/applications/pimbleroo.desktop share/man/man6/pimbleroo.6 \
         share/metainfo/io.github.pimbleroo.Pimbleroo.metainfo.xml; do
    test -e "$WORK/prefix/$f" || { echo "not installed: $f"; exit 1; }
done
for size in 16 24 32 48 64 128 256; do
    test -e "$WORK/prefix/share/icons/hicolor/${size}x${size}/apps/pimbleroo.png" || { echo "no ${size}px icon"; exit 1; }
done
# With no display the game stops at its window step: enough to see where the launcher ran it.
status=0
XDG_DATA_HOME="$WORK/data" DISPLAY= SDL_VIDEODRIVER=x11 timeout -k 5 30 "$WORK/prefix/bin/pimbleroo" 2>"$WORK/err" || status=$?
test "$status" -eq 0 || { echo "exit code $status"; exit 1; }
grep -q "アプリケーションの初期化を失敗しました" "$WORK/err" || { echo "the game did not start"; cat "$WORK/err"; exit 1; }
user="$WORK/data/pimbleroo"
for f in bitmap.png icon.png music0.mid wave04.wav; do
    test -L "$user/$f" && test -e "$user/$f" || { echo "no link to $f in the user's directory"; exit 1; }
done
echo "install and launcher: ok"
