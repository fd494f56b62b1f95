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
// over it. `music.json` gives each loop's place as the engine computes it, with its fraction:
// the passes the engine plays are whole samples long, some one sample longer than others.
// Files are 32-bit float stereo WAV at the engine's rate, the music alone at full volume.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound/cue_table.h"
#include "sound/sound_engine.h"

namespace {

bool writeFloatWav(const std::vector<float>& stereo, const std::string& path) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    auto put = [out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) std::fputc(int((value >> (8 * i)) & 0xFF), out);
    };
    const uint32_t dataBytes = uint32_t(stereo.size() * sizeof(float));
    std::fputs("RIFF", out);
    put(36 + dataBytes, 4);
    std::fputs("WAVEfmt ", out);
    // Format 3: IEEE float, 2 channels, 8 bytes a frame.
    put(16, 4), put(3, 2), put(2, 2), put(kOutputRate, 4), put(kOutputRate * 8, 4), put(8, 2), put(32, 2);
    std::fputs("data", out);
    put(dataBytes, 4);
    std::fwrite(stereo.data(), sizeof(float), stereo.size(), out);
    return std::fclose(out) == 0;
}

// The engine's music alone: no effects, full volume, before the limiter. Each piece has a
// fresh engine, so it starts where the synth starts a block, whatever was rendered before.
std::vector<float> renderPiece(const char* font, const char* dataDir, int32_t cue, int64_t frames, bool untilItEnds) {
    std::string error;
    SoundEngine* engine = createSoundEngine(font, dataDir, &error);
    if (!engine) {
        std::fprintf(stderr, "render_music: %s\n", error.c_str());
        std::exit(1);
    }
    engineHandleCue(engine, cue);
    constexpr int kChunk = 1024;
    std::vector<float> out;
    while (int64_t(out.size() / 2) < frames) {
        if (untilItEnds && enginePlayingMusic(engine) < 0) break;
        const size_t at = out.size();
        out.resize(at + 2 * kChunk);
        engineMix(engine, out.data() + at, kChunk);
    }
    destroySoundEngine(engine);
    if (!untilItEnds) out.resize(size_t(frames) * 2);
    // A piece that has ended is exact silence from there on: none of it goes out.
    while (untilItEnds && !out.empty() && out.back() == 0.0f && out[out.size() - 2] == 0.0f) out.resize(out.size() - 2);
    return out;
}

// The output frame at which a piece time falls due, as the engine's sequencer rounds it.
int64_t dueFrame(double pieceFrame) { return int64_t(std::ceil(pieceFrame - 1e-9)); }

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
        std::vector<float> pcm;
        char loop[160] = "";
        if (live) {
            pcm = renderPiece(font, dataDir, cue, int64_t(std::atof(argv[5]) * kOutputRate), !piece.loops);
        } else if (piece.loops) {
            // In the piece's own frames (it starts at frame 0): where its first pass ends, and
            // how long every pass is. The second pass is kept, with room for its longest play.
            const double firstEnd = piece.loopEndSample - piece.startSample;
            const double length = piece.loopEndSample - piece.loopStartSample;
            pcm = renderPiece(font, dataDir, cue, dueFrame(firstEnd) + int64_t(std::ceil(length)), false);
            std::snprintf(loop, sizeof loop, ", \"loopEnd\": %.17g, \"loopLength\": %.17g", firstEnd, length);
        } else {
            pcm = renderPiece(font, dataDir, cue, INT64_MAX, true);
        }
        const std::string wav = outDir + "/" + name + ".wav";
        if (!writeFloatWav(pcm, wav)) {
            std::fprintf(stderr, "render_music: cannot write %s\n", wav.c_str());
            return 1;
        }
        json += "    {\"cue\": " + std::to_string(cue) + ", \"name\": \"" + name +
                "\", \"frames\": " + std::to_string(pcm.size() / 2) + loop + "}" +
                (cue + 1 < kMusicCueCount ? ",\n" : "\n");
    }
    json += "  ]\n}\n";
    destroySoundEngine(engine);
    const std::string jsonPath = outDir + "/music.json";
    FILE* out = std::fopen(jsonPath.c_str(), "w");
    if (!out || std::fputs(json.c_str(), out) < 0 || std::fclose(out) != 0) {
        std::fprintf(stderr, "render_music: cannot write %s\n", jsonPath.c_str());
        return 1;
    }
    return 0;
}
