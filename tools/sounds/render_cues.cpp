// Renders every cue through the audio engine, offline, to 16-bit stereo WAV
// files for listening and prints levels: peak, RMS, clipped samples and the
// longest stretch of silence while the music plays.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sound/cue_table.h"
#include "sound/sound_engine.h"

namespace {

bool writeStereoWav(const std::vector<float>& s, const std::string& path) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    auto put = [out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) std::fputc(int((value >> (8 * i)) & 0xFF), out);
    };
    uint32_t dataBytes = uint32_t(s.size() * 2);
    std::fputs("RIFF", out);
    put(36 + dataBytes, 4);
    std::fputs("WAVEfmt ", out);
    put(16, 4), put(1, 2), put(2, 2), put(kOutputRate, 4), put(kOutputRate * 4, 4), put(4, 2), put(16, 2);
    std::fputs("data", out);
    put(dataBytes, 4);
    for (float v : s) put(uint32_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))), 2);
    return std::fclose(out) == 0;
}

void report(const char* name, const std::vector<float>& s, size_t musicFrom, size_t musicTo) {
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
    std::printf("%-12s %7.2f s  peak %6.1f dBFS  rms %6.1f dBFS  clipped %d  longest silence in music %.0f ms\n",
                name, double(s.size() / 2) / kOutputRate, 20 * std::log10(peak + 1e-12),
                10 * std::log10(sum / double(s.size()) + 1e-24), clipped, 1000.0 * double(longest) / kOutputRate);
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
    for (int32_t cue = 0; cue < 14; ++cue) {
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
        report(name.c_str(), out, 0, std::min(musicTo, out.size() / 2));
        writeStereoWav(out, std::string(argv[2]) + "/render_" + name + ".wav");
    }
    destroySoundEngine(engine);
    return 0;
}
