#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The layer check must catch an upward include: plant one in a scratch copy of two files.
set -u
check=$1
tree=$(mktemp -d "${TMPDIR:-/tmp}/pimble-layers-XXXXXX")
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/core" "$tree/game"
printf '#include "core/game_state.h"\n' >"$tree/game/frame_driver.cpp"
printf '#pragma once\n' >"$tree/core/game_state.h"
"$check" "$tree" >/dev/null || { echo "a downward include was refused"; exit 1; }
printf '#include "game/frame_driver.h"\n' >>"$tree/core/game_state.h"
if "$check" "$tree"; then
    echo "the planted upward include was not caught"
    exit 1
fi
echo "the planted upward include was caught"
