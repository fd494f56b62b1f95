// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/rendered_music.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "sound/piece_time.h"

namespace {

// After every sound is cut the synth still rings for about 448 frames: a piece that plays once
// keeps them.
constexpr int64_t kCutRing = 1024;

}  // namespace

void planRenderedMusic(RenderedMusic& out, const MusicTimes& times) {
    out.loops = times.loops;
    out.firstOrigin = -times.startSample;  // the piece starts at frame 0
    out.loopEndSample = times.loopEndSample;
    out.loopLength = times.loopEndSample - times.loopStartSample;
    int64_t total;
    if (times.loops) {
        out.firstLoopEnd =
            std::clamp<int64_t>(pieceDueFrame(out.firstOrigin, times.loopEndSample), 0, kMostRenderedFrames);
        // The second pass is one frame longer than the loop when its fraction of a frame adds up.
        const double pass = std::clamp(std::ceil(out.loopLength), 1.0, double(kMostRenderedFrames));
        total = out.firstLoopEnd + int64_t(pass) + 1;
    } else {
        out.firstLoopEnd = 0;
        total = std::clamp<int64_t>(pieceDueFrame(out.firstOrigin, times.ringOutEndSample), 0, kMostRenderedFrames) +
                kCutRing;
    }
    out.totalFrames = total;
    out.exactFrames = times.loops ? out.firstLoopEnd : out.totalFrames;
    out.framesReady.store(0, std::memory_order_relaxed);
}

int16_t toRepeatedSample(float value) {
    return int16_t(std::lrint(std::clamp(value * kRepeatedScale, -32768.0f, 32767.0f)));
}

void readRenderedFrames(const RenderedMusic& music, int64_t at, float* stereo, int64_t count) {
    const int64_t exact = std::clamp<int64_t>(music.exactFrames - at, 0, count);
    if (exact > 0) std::memcpy(stereo, music.exact + 2 * at, size_t(exact) * 2 * sizeof(float));
    if (exact == count) return;
    const int16_t* from = music.repeated + 2 * (at + exact - music.exactFrames);
    for (int64_t i = 2 * exact; i < 2 * count; ++i) stereo[i] = float(*from++) / kRepeatedScale;
}

void startMusicPlayback(MusicPlayback& playback, const RenderedMusic& music, int32_t cue) {
    playback.music = &music;
    playback.cue = cue;
    playback.played = 0;
    playback.stored = 0;
    playback.origin = music.firstOrigin;
    playback.passEnd = music.loops ? music.firstLoopEnd : std::numeric_limits<int64_t>::max();
}

void playMusic(MusicPlayback& playback, float* stereo, int frames) {
    int64_t done = 0;
    while (done < frames && playback.music) {
        const RenderedMusic& music = *playback.music;
        if (music.loops && playback.played >= playback.passEnd) {
            // The next pass: the second again, turning where the sequencer would turn.
            playback.origin += music.loopLength;
            playback.passEnd = std::max(pieceDueFrame(playback.origin, music.loopEndSample), playback.played + 1);
            playback.stored = music.firstLoopEnd;
            continue;
        }
        if (playback.stored >= music.totalFrames) {
            playback = MusicPlayback{};
            break;
        }
        const int64_t ready = music.framesReady.load(std::memory_order_acquire);
        const int64_t count = std::min({int64_t(frames) - done, playback.passEnd - playback.played,
                                        ready - playback.stored, music.totalFrames - playback.stored});
        if (count <= 0) break;  // not rendered yet: the music waits
        readRenderedFrames(music, playback.stored, stereo + 2 * done, count);
        done += count;
        playback.played += count;
        playback.stored += count;
    }
    std::fill(stereo + 2 * done, stereo + 2 * frames, 0.0f);
}
