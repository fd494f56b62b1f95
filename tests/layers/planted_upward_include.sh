#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The layer check must catch an upward include: plant each one in a scratch tree of two files,
# after the same tree with the include pointing down has passed.
set -u
check=$1
tree=$(mktemp -d "${TMPDIR:-/tmp}/pimble-layers-XXXXXX")
trap 'rm -rf "$tree"' EXIT
failures=0
# lower file, higher file: the higher may include the lower, never the other way round.
while read -r lower higher; do
    rm -rf "${tree:?}"/*
    mkdir -p "$tree/${lower%/*}" "$tree/${higher%/*}"
    printf '#include "%s"\n' "$lower" >"$tree/$higher"
    printf '#pragma once\n' >"$tree/$lower"
    if ! "$check" "$tree" >/dev/null; then
        echo "$higher including $lower was refused"
        failures=$((failures + 1))
        continue
    fi
    printf '#include "%s"\n' "$higher" >>"$tree/$lower"
    if "$check" "$tree"; then
        echo "the planted include of $higher from $lower was not caught"
        failures=$((failures + 1))
    else
        echo "the planted include of $higher from $lower was caught"
    fi
done <<'PLANTS'
core/game_state.h game/frame_driver.h
render/graphics_device.h app/game_window.h
sound/sound_engine.h app/startup.h
devices/input_devices.h app/options.h
game/frame_driver.h sim/simulator.h
PLANTS
[ "$failures" -eq 0 ]
