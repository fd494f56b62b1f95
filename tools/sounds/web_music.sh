#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The web page's music: every piece rendered by the game's engine (render_music), then encoded
# as Ogg Vorbis, which browsers decode to the sample with their own decoder.
#   web_music.sh RENDER_MUSIC SOUND_FONT DATA_DIR OUT_DIR
set -euo pipefail
render_music="$1" font="$2" data="$3" out="$4"
# Quality 0 (about 64 kbit/s): the four pieces take under 2 MB, and the decoded music stays
# some 10 dB under the page's bound on its difference from the engine's.
quality=0
command -v oggenc >/dev/null || { echo "web_music: oggenc is missing (Debian package vorbis-tools)" >&2; exit 1; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$render_music" "$font" "$data" "$scratch"
mkdir -p "$out"
for wav in "$scratch"/*.wav; do
  name="$(basename "$wav" .wav)"
  # A fixed stream serial number: the same music gives the same bytes.
  oggenc --quiet --quality "$quality" --serial 1 --output "$out/$name.ogg" "$wav"
done
cp "$scratch/music.json" "$out/music.json"
