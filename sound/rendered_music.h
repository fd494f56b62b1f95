// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Music played from PCM rendered beforehand, turning its loop passes on the very frames the live
// sequencer turns them. A looping piece is kept through its first pass and the whole of the
// second (the tails of the first ringing into it); every later pass plays the second again. The
// loop's fraction of a frame carries from pass to pass, so a pass is one frame longer now and
// then. Up to the first loop end the frames are floats, as the synth made them; the second pass,
// heard again and again, is 16 bits (about -95 dBFS from the floats), half the size.
// Who fills the frames (a synth here, a decoder elsewhere) is not this file's business.
#pragma once

#include <atomic>
#include <cstdint>

// The 16-bit frames run from -2 to 2: the music's sum may pass full scale before the limiter.
constexpr float kRepeatedScale = 16384.0f;
// A piece whose times put its end or its loop absurdly far away is cut here, so a damaged
// file cannot fill memory or a disk (ours last at most 44 s to their first loop end).
constexpr int64_t kMostRenderedFrames = int64_t(2) * 60 * 44100;

// A piece's times, in output frames from its sample 0.
struct MusicTimes {
    bool loops = false;
    double startSample = 0;  // where it starts playing
    double loopStartSample = 0;
    double loopEndSample = 0;
    double ringOutEndSample = 0;  // a piece that plays once: every sound cut here
};

struct RenderedMusic {
    bool loops = false;
    int64_t totalFrames = 0;            // frames once all are rendered
    int64_t exactFrames = 0;            // the first frames, kept in `exact`; the rest in `repeated`
    const float* exact = nullptr;       // interleaved stereo
    const int16_t* repeated = nullptr;  // interleaved stereo, in units of 1 / kRepeatedScale
    // Frames there to play, growing as they are rendered (release by the writer, acquire here).
    std::atomic<int64_t> framesReady{0};
    // Set when the frames will never all come (a write failed): the mixer plays the cue live.
    std::atomic<bool> abandoned{false};
    // Pass k ends at pieceDueFrame(firstOrigin + (k - 1) * loopLength, loopEndSample).
    double firstOrigin = 0;
    double loopEndSample = 0;
    double loopLength = 0;
    int64_t firstLoopEnd = 0;  // where the second pass starts
};

// Sets the layout of `out` for a piece with these times; the frames stay the caller's.
void planRenderedMusic(RenderedMusic& out, const MusicTimes& times);
int16_t toRepeatedSample(float value);
// Reads `count` frames from frame `at` on, both parts alike.
void readRenderedFrames(const RenderedMusic& music, int64_t at, float* stereo, int64_t count);

// Playing rendered music on the audio thread.
struct MusicPlayback {
    const RenderedMusic* music = nullptr;  // null: none
    int32_t cue = -1;
    int64_t played = 0;   // frames played since the start
    int64_t stored = 0;   // the next frame to read
    double origin = 0;    // of the pass under way
    int64_t passEnd = 0;  // in frames since the start: the pass turns here
};

void startMusicPlayback(MusicPlayback& playback, const RenderedMusic& music, int32_t cue);
// Writes `frames` frames (overwriting): the music, then silence past its end. Frames not rendered
// yet are silent and the music waits for them, so it never skips.
void playMusic(MusicPlayback& playback, float* stereo, int frames);
