#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# Fails when a project include points from a lower layer to a higher one.
# Usage: check_layers.sh SOURCE_ROOT
# The layers, lowest first; a folder may include from its own layer and the layers below.
set -u
root=${1:?usage: check_layers.sh SOURCE_ROOT}
declare -A layer=(
    [core]=0
    [rules]=1 [input]=1
    [game]=2
    [render]=3 [sound]=3 [devices]=3 [sim]=3
    [app]=4
    [tools]=5
    [tests]=6 [bench]=6
)
violations=0
cd "$root" || exit 2
while IFS= read -r -d '' file; do
    from=${file%%/*}
    [ -n "${layer[$from]+set}" ] || continue
    while IFS=: read -r line target; do
        to=${target%%/*}
        [ -n "${layer[$to]+set}" ] || continue
        if [ "${layer[$to]}" -gt "${layer[$from]}" ]; then
            echo "$file:$line: includes \"$target\": $from/ (layer ${layer[$from]}) must not reach up to $to/ (layer ${layer[$to]})"
            violations=$((violations + 1))
        fi
    done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$file" |
             sed -E 's/^([0-9]+):.*"([^"]+)"/\1:\2/')
done < <(find . -path ./build -prune -o -path './build-*' -prune -o \
              \( -name '*.cpp' -o -name '*.h' \) -type f -printf '%P\0')
if [ "$violations" -gt 0 ]; then
    echo "$violations include(s) point upward"
    exit 1
fi
echo "layers: every include points down or sideways"
