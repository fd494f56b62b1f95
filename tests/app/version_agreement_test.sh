#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The version comes from the project alone: --version, the Debian changelog, the AppStream
# release and the manual page all name it, and the changelog, the release and the page agree
# on its date.
# Usage: version_agreement_test.sh VERSION RELEASE_DATE SOURCE_DIR GAME_BINARY GENERATED_DIR
set -u
VERSION=$1 DATE=$2 SRC=$3 GAME=$4 GEN=$5
failures=0
check() {
    local what=$1
    shift
    if "$@"; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}

printed=$(timeout -k 5 10 "$GAME" --version)
check "--version prints $VERSION ($printed)" test "$printed" = "pimbleroo $VERSION"

# The changelog's first line: "pimbleroo (VERSION) DIST; urgency=..."; its trailer line
# " -- NAME <MAIL>  DAY, DD MON YYYY HH:MM:SS +ZZZZ" dates it.
changelog=$SRC/debian/changelog
deb_version=$(sed -n '1s/^pimbleroo (\([^)]*\)).*/\1/p' "$changelog")
check "debian/changelog names $VERSION ($deb_version)" test "$deb_version" = "$VERSION"
deb_date=$(date -u -d "$(sed -n '0,/^ -- /s/^ -- .*>  //p' "$changelog")" +%F 2>/dev/null)
check "debian/changelog is dated $DATE ($deb_date)" test "$deb_date" = "$DATE"

metainfo=$GEN/io.github.pimbleroo.Pimbleroo.metainfo.xml
check "the AppStream file's newest release is $VERSION of $DATE" \
    test "$(grep -m1 -o '<release [^>]*>' "$metainfo")" = "<release version=\"$VERSION\" date=\"$DATE\">"
check "the manual page's header names $VERSION of $DATE" \
    grep -qx ".TH PIMBLEROO 6 \"$DATE\" \"Pimbleroo $VERSION\" \"Games\"" "$GEN/pimbleroo.6"

echo "$failures failed"
[ "$failures" -eq 0 ]
