// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Renders every cue through the audio engine, offline, to 16-bit stereo WAV
// files for listening and prints levels: peak, RMS, clipped samples and the
// longest stretch of silence while the music plays; then the integrated loudness
// of every cue and each effect's margin over the music it can sound over.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sound/cue_table.h"
#include "sound/effect_balance.h"
#include "sound/loudness.h"
#include "sound/sound_engine.h"
#include "tools/sounds/stereo_wav.h"

namespace {

void report(const char* name, const std::vector<float>& s, size_t musicFrom, size_t musicTo, double lufs) {
    double peak = 0, sum = 0;
    int clipped = 0;
    for (float v : s) {
        peak = std::max(peak, double(std::fabs(v)));
        sum += double(v) * v;
        if (std::fabs(v) > 1.0f) ++clipped;
    }
    // Silence while music plays: 20 ms windows whose peak stays under -80 dBFS.
    const size_t window = 882;
    size_t longest = 0, run = 0;
    for (size_t w = musicFrom; w + window <= musicTo; w += window) {
        float wpeak = 0;
        for (size_t i = w * 2; i < (w + window) * 2; ++i) wpeak = std::max(wpeak, std::fabs(s[i]));
        run = wpeak < 1e-4f ? run + window : 0;
        longest = std::max(longest, run);
    }
    std::printf(
        "%-12s %7.2f s  peak %6.1f dBFS  rms %6.1f dBFS  %6.1f LUFS  clipped %d  longest silence in music %.0f ms\n",
        name, double(s.size() / 2) / kOutputRate, 20 * std::log10(peak + 1e-12),
        10 * std::log10(sum / double(s.size()) + 1e-24), lufs, clipped, 1000.0 * double(longest) / kOutputRate);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_cues DATA_DIR OUTPUT_DIR\n");
        return 2;
    }
    std::string error;
    SoundEngine* engine = createSoundEngine(findSoundFont().c_str(), argv[1], &error);
    if (!engine) {
        std::fprintf(stderr, "render_cues: %s\n", error.c_str());
        return 1;
    }
    double lufs[SoundCue::Count];
    for (int32_t cue = 0; cue < SoundCue::Count; ++cue) {
        engineStopAll(engine);
        std::vector<float> silence(2 * kOutputRate);
        engineRender(engine, silence.data(), kOutputRate);  // let every tail die away
        double seconds;
        size_t musicTo = 0;
        if (cue < kMusicCueCount) {
            const MusicPiece& piece = *engine->pieces[cue];
            double end = piece.loops ? piece.loopEndSample + (piece.loopEndSample - piece.loopStartSample)
                                     : piece.events.back().sample;
            seconds = (end - piece.startSample) / kOutputRate + 2;
            musicTo = size_t((end - piece.startSample));
        } else {
            seconds = double(engine->effects[cue]->size() / 2) / kOutputRate + 0.1;
        }
        engineHandleCue(engine, cue);
        std::vector<float> out(size_t(seconds * kOutputRate) * 2);
        engineRender(engine, out.data(), int(out.size() / 2));
        std::string name = kCueTable[cue].file;
        name = name.substr(0, name.find('.'));
        // A stage piece is measured over its intro and one pass of its loop, an
        // effect over its own samples.
        if (cue < kMusicCueCount) {
            size_t measured = musicTo ? std::min(musicTo, out.size() / 2) : out.size() / 2;
            lufs[cue] = integratedLoudness(out.data(), measured, 2, kOutputRate);
        } else {
            const std::vector<float>& effect = *engine->effects[cue];
            lufs[cue] = integratedLoudness(effect.data(), effect.size() / 2, 2, kOutputRate);
        }
        report(name.c_str(), out, 0, std::min(musicTo, out.size() / 2), lufs[cue]);
        writeStereoWav(out, std::string(argv[2]) + "/render_" + name + ".wav", WavSamples::Int16);
    }
    // The jingles as the game plays them, over the stage music that goes on
    // under them: eight seconds of the piece, then the jingle.
    std::printf("\n");
    for (int32_t jingle : {SoundCue::GameOver, SoundCue::StageClear})
        for (int32_t music = 1; music < kMusicCueCount; ++music) {
            engineStopAll(engine);
            std::vector<float> settle(2 * kOutputRate);
            engineRender(engine, settle.data(), kOutputRate);
            engineHandleCue(engine, music);
            const int before = 8 * kOutputRate, after = int(3.5 * kOutputRate);
            std::vector<float> out(size_t(before + after) * 2);
            engineRender(engine, out.data(), before);
            engineHandleCue(engine, jingle);
            engineRender(engine, out.data() + size_t(before) * 2, after);
            std::string name = std::string(kCueTable[jingle].file).substr(0, 6) + "_over_" +
                               std::string(kCueTable[music].file).substr(0, 6);
            std::vector<float> jingled(out.begin() + before * 2, out.end());
            report(name.c_str(), out, 0, out.size() / 2,
                   integratedLoudness(jingled.data(), jingled.size() / 2, 2, kOutputRate));
            writeStereoWav(out, std::string(argv[2]) + "/render_" + name + ".wav", WavSamples::Int16);
        }
    destroySoundEngine(engine);

    std::printf("\neffect       LU over: music0 music1 music2 music3   (window)\n");
    bool balanced = true;
    for (const EffectBalance& b : kEffectBalance) {
        std::printf("%-12.6s        ", kCueTable[b.cue].file);
        for (int32_t music = 0; music < kMusicCueCount; ++music) {
            bool meets = music == 0 ? b.overTitle : b.overStages;
            double margin = lufs[b.cue] - lufs[music];
            bool inside = margin >= b.minLu && margin <= b.maxLu;
            if (meets && !inside) balanced = false;
            std::printf(meets ? " %5.1f%s" : " (%4.1f)", margin, meets && !inside ? "!" : " ");
        }
        std::printf("   (%.0f..%.0f)\n", b.minLu, b.maxLu);
    }
    std::printf("%s\n", balanced ? "every effect sits in its window" : "! marks an effect outside its window");
    return 0;
}
