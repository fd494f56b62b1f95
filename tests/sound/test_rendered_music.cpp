// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Rendered music through the mixer alone (no synth, no device): the passes turn on the frames the
// sequencer turns them, with a loop length that is no whole number of frames; the second pass is
// heard again and again from its 16-bit copy; frames not rendered yet hold the music back rather
// than skip it; and effects, volumes and the live road meet it as they meet the synth's music.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/mixer.h"
#include "sound/piece_time.h"
#include "sound/rendered_music.h"

namespace {

// Each frame carries its own index: left +i/4096, right -i/4096, exact in floats and in 16 bits
// (up to 8191 frames).
struct IndexedMusic {
    RenderedMusic music;
    std::vector<float> exact;
    std::vector<int16_t> repeated;
    explicit IndexedMusic(const MusicTimes& times) {
        planRenderedMusic(music, times);
        for (int64_t i = 0; i < music.totalFrames; ++i) {
            const float value = float(i) / 4096.0f;
            if (i < music.exactFrames) exact.insert(exact.end(), {value, -value});
            else repeated.insert(repeated.end(), {toRepeatedSample(value), toRepeatedSample(-value)});
        }
        music.exact = exact.data();
        music.repeated = repeated.data();
        music.framesReady.store(music.totalFrames);
    }
};

int64_t indexOf(float left) { return std::lrint(left * 4096.0f); }

// Plays `frames` frames in buffers of the sizes given, round and round.
std::vector<float> play(MusicPlayback& playback, int64_t frames, const std::vector<int>& buffers) {
    std::vector<float> out(size_t(frames) * 2);
    int64_t at = 0;
    for (size_t b = 0; at < frames; ++b) {
        const int n = int(std::min<int64_t>(buffers[b % buffers.size()], frames - at));
        playMusic(playback, out.data() + 2 * at, n);
        at += n;
    }
    return out;
}

constexpr MusicTimes kLooping{true, 10.0, 20.25, 120.5, 0};  // a loop of 100.25 frames

}  // namespace

TEST(RenderedMusic, PassesTurnWhereTheSequencerTurnsThemWhateverTheBuffers) {
    IndexedMusic piece(kLooping);
    ASSERT_EQ(piece.music.firstLoopEnd, 111);  // ceil(120.5 - 10)
    ASSERT_EQ(piece.music.exactFrames, 111);
    for (const std::vector<int>& buffers : std::vector<std::vector<int>>{{1}, {64}, {37, 5, 1024}, {4096}}) {
        MusicPlayback playback;
        startMusicPlayback(playback, piece.music, 0);
        const std::vector<float> out = play(playback, 1000, buffers);
        // Pass k (from 2) begins where the sequencer's origin, stepped back k - 1 loops, puts the
        // loop end, and replays the stored second pass from its first frame.
        int64_t passStart = 0, passBegin = 0;
        for (int64_t frame = 0; frame < 1000; ++frame) {
            int64_t pass = 1;
            while (pieceDueFrame(-10.0 + double(pass - 1) * 100.25, 120.5) <= frame) ++pass;
            passBegin = pass == 1 ? 0 : pieceDueFrame(-10.0 + double(pass - 2) * 100.25, 120.5);
            passStart = pass == 1 ? 0 : 111;
            const int64_t expected = passStart + frame - passBegin;
            ASSERT_EQ(indexOf(out[2 * frame]), expected) << "frame " << frame << ", buffers of " << buffers[0];
            ASSERT_EQ(indexOf(-out[2 * frame + 1]), expected) << "frame " << frame;
        }
        EXPECT_EQ(playback.cue, 0) << "a loop plays on";
    }
}

TEST(RenderedMusic, PassLengthsFollowTheFractionOfTheLoop) {
    // 100.25 frames a loop, the first ending at 110.5: passes of 111, 100, 100, 101 and 100
    // frames, the fraction carried from pass to pass, never lost or rounded each time.
    IndexedMusic piece(kLooping);
    MusicPlayback playback;
    startMusicPlayback(playback, piece.music, 0);
    const std::vector<float> out = play(playback, 111 + 4 * 101 + 50, {256});
    std::vector<int64_t> turns;  // where the stored second pass begins again
    for (size_t frame = 0; frame < out.size() / 2; ++frame)
        if (indexOf(out[2 * frame]) == 111) turns.push_back(int64_t(frame));
    EXPECT_EQ(turns, (std::vector<int64_t>{111, 211, 311, 412, 512}));
}

TEST(RenderedMusic, FramesNotRenderedYetHoldTheMusicBack) {
    IndexedMusic piece(kLooping);
    piece.music.framesReady.store(50);
    MusicPlayback playback;
    startMusicPlayback(playback, piece.music, 0);
    std::vector<float> out = play(playback, 80, {80});
    EXPECT_EQ(indexOf(out[2 * 49]), 49);
    for (size_t i = 100; i < out.size(); ++i) EXPECT_EQ(out[i], 0.0f) << "silence while it waits, sample " << i;
    piece.music.framesReady.store(piece.music.totalFrames);
    out = play(playback, 10, {10});
    EXPECT_EQ(indexOf(out[0]), 50) << "the music goes on where it stopped, skipping nothing";
}

TEST(RenderedMusic, APieceThatPlaysOnceEndsInSilenceAndIsNoLongerPlaying) {
    IndexedMusic piece({false, 5.0, 0, 0, 300.0});
    ASSERT_EQ(piece.music.exactFrames, piece.music.totalFrames) << "nothing of it is heard twice";
    MusicPlayback playback;
    startMusicPlayback(playback, piece.music, 2);
    const std::vector<float> out = play(playback, piece.music.totalFrames + 100, {333});
    for (int64_t frame = 0; frame < piece.music.totalFrames; ++frame) ASSERT_EQ(indexOf(out[2 * frame]), frame);
    for (size_t i = size_t(piece.music.totalFrames) * 2; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f);
    EXPECT_EQ(playback.music, nullptr);
    EXPECT_EQ(playback.cue, -1);
}

namespace {

// A live road that only notes what it was asked and writes a constant.
struct LiveLog {
    int started = -1, stopsAll = 0;
};
LiveLog liveLog;

SoundMixer* freshMixer(IndexedMusic& piece, std::vector<float>& effect) {
    liveLog = LiveLog{};
    SoundMixer* mixer = new SoundMixer;
    mixer->rendered[1] = &piece.music;
    mixer->effects[SoundCue::Count - 1] = &effect;
    mixer->live.start = [](SoundMixer*, int32_t cue) { return liveLog.started = cue, true; };
    mixer->live.stopAll = [](SoundMixer*) { ++liveLog.stopsAll; };
    mixer->live.playing = [](const SoundMixer*) { return liveLog.started; };
    mixer->live.write = [](SoundMixer*, float* stereo, int frames) { std::fill(stereo, stereo + 2 * frames, 0.25f); };
    return mixer;
}

}  // namespace

TEST(RenderedMusic, TheMixerPlaysItUnderItsVolumeWithEffectsOnTopAndTheLiveRoadForTheRest) {
    IndexedMusic piece(kLooping);
    std::vector<float> effect(2 * 20, 0.5f);
    std::unique_ptr<SoundMixer> mixer(freshMixer(piece, effect));
    mixerSetVolumes(mixer.get(), 5, kFullVolume);
    ASSERT_TRUE(mixerPostCommand(mixer.get(), {SoundCommandKind::PlayCue, 1}));
    ASSERT_TRUE(mixerPostCommand(mixer.get(), {SoundCommandKind::PlayCue, SoundCue::Count - 1}));
    mixerApplyCommands(mixer.get());
    EXPECT_EQ(liveLog.started, -1) << "rendered music never reaches the synth";
    EXPECT_EQ(liveLog.stopsAll, 1) << "whatever the synth played stops";
    EXPECT_EQ(mixerPlayingMusic(mixer.get()), 1);
    std::vector<float> out(2 * 30);
    mixerMix(mixer.get(), out.data(), 30);
    const float gain = volumeGain(5);
    for (int frame = 0; frame < 30; ++frame) {
        const float music = float(frame) / 4096.0f * gain;
        EXPECT_FLOAT_EQ(out[2 * frame], music + (frame < 20 ? 0.5f : 0.0f)) << frame;
    }
    EXPECT_EQ(mixer->now, 30);

    // A cue with no rendered music goes live, and the rendered one stops.
    ASSERT_TRUE(mixerHandleCue(mixer.get(), 3));
    EXPECT_EQ(liveLog.started, 3);
    EXPECT_EQ(mixer->playback.music, nullptr);
    mixerMix(mixer.get(), out.data(), 30);
    EXPECT_FLOAT_EQ(out[0], 0.25f * gain);
    mixerStopAll(mixer.get());
    EXPECT_EQ(liveLog.stopsAll, 2);
}
