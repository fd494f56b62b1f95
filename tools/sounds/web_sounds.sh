#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimbleroo developers
# SPDX-License-Identifier: MIT
# The web page's sounds: every piece of music rendered by the game's engine (render_music) and
# encoded as Ogg Vorbis, every effect file as FLAC; browsers decode both to the sample.
#   web_sounds.sh RENDER_MUSIC SOUND_FONT DATA_DIR OUT_DIR EFFECT_FILE...
set -euo pipefail
render_music="$1" font="$2" data="$3" out="$4"
shift 4
# Quality 0 (about 64 kbit/s): the four pieces take under 2 MB, and the decoded music stays
# some 10 dB under the page's bound on its difference from the engine's.
quality=0
for tool in oggenc flac; do
  command -v $tool >/dev/null || { echo "web_sounds: $tool is missing (Debian packages vorbis-tools, flac)" >&2; exit 1; }
done
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$render_music" "$font" "$data" "$scratch"
mkdir -p "$out"
for wav in "$scratch"/*.wav; do
  name="$(basename "$wav" .wav)"
  # A fixed stream serial number: the same music gives the same bytes.
  oggenc --quiet --quality "$quality" --serial 1 --output "$out/$name.ogg" "$wav"
done
# The effects lose nothing: the page mixes the very samples the desktop does.
for effect in "$@"; do
  flac --silent --best --no-padding --no-seektable --force --output-name="$out/$(basename "$effect" .wav).flac" "$data/$effect"
done
cp "$scratch/sounds.json" "$out/sounds.json"
