// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Renders the music through the game's engine, offline, as it plays: for the web page, which
// has no synthesizer, and for the tests that hold the page's music to the engine's.
//
//   render_music SOUND_FONT DATA_DIR OUT_DIR            every piece, ready for the page
//   render_music SOUND_FONT DATA_DIR OUT_DIR --live S   every piece as the engine plays it
//                                                       for S seconds, loops and all
//
// For the page each piece is its opening and first pass, then its second pass in full: the
// second pass starts with the first one's tails, as every later pass does, so the page loops
// over it. `sounds.json` gives each piece's times in output frames, fractions and all, from which
// the player turns each pass on the frame the engine turns it (a pass is a whole number of
// frames, now and then one longer than another). Files are 32-bit float stereo WAV at the engine's rate, the music
// alone at full volume.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound/cue_table.h"
#include "sound/rendered_music.h"
#include "sound/sound_engine.h"
#include "tools/sounds/stereo_wav.h"

namespace {

// The engine's music alone: no effects, full volume, before the limiter. Each piece has a
// fresh engine, so it starts where the synth starts a block, whatever was rendered before.
std::vector<float> renderPiece(const char* font, const char* dataDir, int32_t cue, int64_t frames) {
    std::string error;
    SoundEngine* engine = createSoundEngine(font, dataDir, &error);
    if (!engine) {
        std::fprintf(stderr, "render_music: %s\n", error.c_str());
        std::exit(1);
    }
    engineHandleCue(engine, cue);
    std::vector<float> out(size_t(frames) * 2);
    constexpr int64_t kChunk = 1024;
    for (int64_t at = 0; at < frames; at += kChunk)
        engineMix(engine, out.data() + at * 2, int(std::min(kChunk, frames - at)));
    destroySoundEngine(engine);
    return out;
}

// The frames the mixer keeps of a piece as rendered music: a piece that plays once to its last
// ring, a looping one through its second pass.
int64_t keptFrames(const MusicPiece& piece) {
    RenderedMusic layout;
    planRenderedMusic(
        layout, {piece.loops, piece.startSample, piece.loopStartSample, piece.loopEndSample, pieceRingOutEnd(piece)});
    return layout.totalFrames;
}

}  // namespace

int main(int argc, char** argv) {
    const bool live = argc == 6 && std::string(argv[4]) == "--live";
    if (argc != 4 && !live) {
        std::fprintf(stderr, "usage: render_music SOUND_FONT DATA_DIR OUT_DIR [--live SECONDS]\n");
        return 2;
    }
    const char* font = argv[1];
    const char* dataDir = argv[2];
    // The pieces as read, for their loop points.
    std::string error;
    SoundEngine* engine = createSoundEngine(font, dataDir, &error);
    if (!engine) {
        std::fprintf(stderr, "render_music: %s\n", error.c_str());
        return 1;
    }
    const std::string outDir = argv[3];
    std::string json = "{\n  \"rate\": " + std::to_string(kOutputRate) + ",\n  \"pieces\": [\n";
    for (int32_t cue = 0; cue < kMusicCueCount; ++cue) {
        const MusicPiece& piece = *engine->pieces[cue];
        std::string name = kCueTable[cue].file;
        name = name.substr(0, name.find('.'));
        const int64_t frames = live ? int64_t(std::atof(argv[5]) * kOutputRate) : keptFrames(piece);
        const std::vector<float> pcm = renderPiece(font, dataDir, cue, frames);
        const std::string wav = outDir + "/" + name + ".wav";
        if (!writeStereoWav(pcm, wav, WavSamples::Float32)) {
            std::fprintf(stderr, "render_music: cannot write %s\n", wav.c_str());
            return 1;
        }
        // The piece's times in output frames from its sample 0, as the engine plays it.
        char times[400];
        std::snprintf(times, sizeof times,
                      "\"frames\": %lld, \"loops\": %s, \"startSample\": %.17g, \"loopStartSample\": %.17g, "
                      "\"loopEndSample\": %.17g, \"ringOutEndSample\": %.17g",
                      (long long)frames, piece.loops ? "true" : "false", piece.startSample, piece.loopStartSample,
                      piece.loopEndSample, pieceRingOutEnd(piece));
        json += "    {\"cue\": " + std::to_string(cue) + ", \"name\": \"" + name + "\", " + times + "}" +
                (cue + 1 < kMusicCueCount ? ",\n" : "\n");
    }
    // The effects, for the page, which decodes them from files of the same names.
    json += "  ],\n  \"effects\": [\n";
    for (int32_t cue = kMusicCueCount; cue < SoundCue::Count; ++cue) {
        std::string name = kCueTable[cue].file;
        json += "    {\"cue\": " + std::to_string(cue) + ", \"name\": \"" + name.substr(0, name.find('.')) + "\"}" +
                (cue + 1 < SoundCue::Count ? ",\n" : "\n");
    }
    json += "  ]\n}\n";
    destroySoundEngine(engine);
    const std::string jsonPath = outDir + "/sounds.json";
    FILE* out = std::fopen(jsonPath.c_str(), "w");
    if (!out || std::fputs(json.c_str(), out) < 0 || std::fclose(out) != 0) {
        std::fprintf(stderr, "render_music: cannot write %s\n", jsonPath.c_str());
        return 1;
    }
    return 0;
}
