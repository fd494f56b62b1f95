#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# Configures, builds and runs the outside project in a scratch directory.
# Usage: run.sh PIMBLEROO_SOURCE
set -eu
source_dir=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/pimble-outside-XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake -S "$(dirname "$0")" -B "$work" -DPIMBLEROO_SOURCE="$source_dir" >/dev/null
cmake --build "$work" -j"$(nproc)" --target outside >/dev/null
"$work/outside"
