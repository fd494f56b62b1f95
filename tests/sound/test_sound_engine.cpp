// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The audio engine rendered offline, with no device: start points, seamless
// loops, stops, the effect mix and the hand-over from the game thread.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/platform.h"
#include "sound/midi_file.h"
#include "sound/sound_engine.h"
#include "sound/sound_system.h"
#include "tests/sound/engine_support.h"
#include "tools/sounds/midi_writer.h"

namespace {

const std::string kRunDir = PIMBLE_RUN_DIR;

// Renders `frames` frames in buffers of `block` frames and appends them to `out`:
// what the game hears (limited and delayed) or, with `dry`, the plain sum.
void render(SoundEngine* engine, std::vector<float>& out, int64_t frames, int block = 1024, bool dry = false) {
    std::vector<float> buffer(size_t(block) * 2);
    while (frames > 0) {
        int count = int(frames < block ? frames : block);
        if (dry) engineMix(engine, buffer.data(), count);
        else engineRender(engine, buffer.data(), count);
        out.insert(out.end(), buffer.begin(), buffer.begin() + count * 2);
        frames -= count;
    }
}

int64_t firstSound(const std::vector<float>& s, int64_t fromFrame = 0) {
    for (size_t i = size_t(fromFrame) * 2; i < s.size(); ++i)
        if (s[i] != 0.0f) return int64_t(i / 2);
    return -1;
}

int64_t secondsToFrames(double seconds) { return int64_t(seconds * kOutputRate); }

TEST(SoundEngine, MusicStartsAtItsStartPointWithItsInstruments) {
    EnginePtr engine = makeEngine();
    ASSERT_TRUE(engine);
    for (int32_t cue = 0; cue < kMusicCueCount; ++cue) {
        SCOPED_TRACE(kCueTable[cue].file);
        engineStopAll(engine.get());
        std::vector<float> settle;
        render(engine.get(), settle, kOutputRate);  // old tails die away
        ASSERT_EQ(firstSound(settle, kOutputRate - 1000), -1);

        ASSERT_TRUE(engineHandleCue(engine.get(), cue));
        EXPECT_EQ(enginePlayingMusic(engine.get()), cue);
        MidiFile file;
        ASSERT_TRUE(readMidiFile(kRunDir + "/" + kCueTable[cue].file, file));
        for (const MidiEvent& e : file.events) {
            if (e.type != MidiEventType::ProgramChange) continue;
            int font = 0, bank = 0, preset = -1;
            fluid_synth_get_program(engine->synth, e.channel, &font, &bank, &preset);
            EXPECT_EQ(preset, e.data1) << "channel " << int(e.channel);
        }
        // The first note after the start point is heard no earlier than it is due
        // (plus the limiter's look-ahead) and at most one synth block (64 frames)
        // plus its attack later.
        const MusicPiece& piece = *engine->pieces[cue];
        double firstNote = -1;
        for (size_t i = piece.startIndex; i < piece.events.size(); ++i)
            if (piece.events[i].type == MidiEventType::NoteOn) {
                firstNote = piece.events[i].sample - piece.startSample;
                break;
            }
        std::vector<float> out;
        render(engine.get(), out, kOutputRate);
        int64_t heard = firstSound(out) - kLimiterLookAhead;
        EXPECT_GE(double(heard), std::floor(firstNote));
        EXPECT_LE(double(heard), firstNote + 64 + 16);
    }
}

// Over three passes of each stage loop the notes go out at the same place in
// every pass to the sample, each note once per pass, and the sound repeats.
TEST(SoundEngine, StageLoopsRepeatExactlyWithNothingPlayedTwice) {
    EnginePtr engine = makeEngine();
    ASSERT_TRUE(engine);
    for (int32_t cue = 1; cue < kMusicCueCount; ++cue) {
        SCOPED_TRACE(kCueTable[cue].file);
        engineStopAll(engine.get());
        std::vector<float> settle;
        render(engine.get(), settle, kOutputRate);
        std::vector<SentNote> sent;
        engine->sequencer.sentNotes = &sent;
        const int64_t start = engine->now;
        ASSERT_TRUE(engineHandleCue(engine.get(), cue));
        const MusicPiece& piece = *engine->pieces[cue];
        const double loopLength = piece.loopEndSample - piece.loopStartSample;
        const double loopStart = double(start) + piece.loopStartSample - piece.startSample;
        std::vector<float> out;
        render(engine.get(), out, int64_t(loopStart + 3 * loopLength) - start + 4410, 4096);
        engine->sequencer.sentNotes = nullptr;

        size_t notesInLoop = 0;
        for (size_t i = piece.loopStartIndex; i < piece.loopEndIndex; ++i)
            if (piece.events[i].type == MidiEventType::NoteOn) ++notesInLoop;
        std::vector<std::vector<SentNote>> passes(3);
        for (const SentNote& note : sent) {
            double offset = double(note.sample) - loopStart;
            if (offset < 0) continue;
            int pass = int(std::floor(offset / loopLength));
            if (pass < 3) passes[pass].push_back(note);
        }
        for (int pass = 0; pass < 3; ++pass) {
            ASSERT_EQ(passes[pass].size(), notesInLoop) << "pass " << pass + 1;
            for (size_t i = 0; i < notesInLoop; ++i) {
                const SentNote& a = passes[0][i];
                const SentNote& b = passes[pass][i];
                EXPECT_EQ(a.key, b.key);
                EXPECT_NEAR(double(b.sample) - double(a.sample), pass * loopLength, 1.0)
                    << "pass " << pass + 1 << " note " << i;
            }
        }
        // The sound of the third pass matches the first: loudness per 50 ms
        // window differs only by the synth's block timing.
        const int64_t window = 2205;
        double difference = 0, total = 0;
        for (int64_t w = 0; w + window < int64_t(loopLength); w += window) {
            double e1 = 0, e3 = 0;
            int64_t first = int64_t(loopStart) - start + w;
            int64_t third = int64_t(loopStart + 2 * loopLength) - start + w;
            for (int64_t i = 0; i < window * 2; ++i) {
                e1 += std::fabs(out[size_t(first * 2 + i)]);
                e3 += std::fabs(out[size_t(third * 2 + i)]);
            }
            difference += std::fabs(e1 - e3);
            total += e1;
        }
        EXPECT_LT(difference / total, 0.05);
    }
}

TEST(SoundEngine, TitlePlaysOnceAndIsThenExactlySilent) {
    EnginePtr engine = makeEngine();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engineHandleCue(engine.get(), SoundCue::TitleMusic));
    const MusicPiece& piece = *engine->pieces[SoundCue::TitleMusic];
    int64_t length = int64_t(std::max(piece.events.back().sample, piece.endSample) - piece.startSample);
    std::vector<float> out;
    render(engine.get(), out, length + secondsToFrames(3));
    EXPECT_EQ(enginePlayingMusic(engine.get()), -1);
    double middle = 0;
    for (int64_t i = length / 2; i < length / 2 + kOutputRate; ++i) middle += std::fabs(out[size_t(i * 2)]);
    EXPECT_GT(middle / kOutputRate, 1e-3) << "the title is heard";
    // The last notes ring out a moment; after that nothing at all.
    int64_t silentFrom = length + secondsToFrames(kRingOutSeconds) + 64 + kLimiterLookAhead;
    EXPECT_EQ(firstSound(out, silentFrom), -1);
    EXPECT_NE(firstSound(out, length), -1) << "the end is not cut short";
}

// Music made for the tests: a sustained organ, no tempo event (so 120 beats a
// minute), each piece silent for exactly one beat (0.5 s) after its start
// point and then holding chords, so any leftover of an old piece shows as sound
// where there must be none.
std::string writeTestMusic() {
    static std::string dir;
    if (!dir.empty()) return dir;
    dir = TEST_MUSIC_DIR;
    mkdir(dir.c_str(), 0755);
    // Test processes may run side by side: each file appears whole, by a rename.
    const std::string temp = ".tmp" + std::to_string(getpid());
    for (int32_t cue = 0; cue < SoundCue::Count; ++cue) {
        const CueInfo& info = kCueTable[cue];
        if (!info.music) {
            std::string link = dir + "/" + info.file;
            if (symlink((kRunDir + "/" + info.file).c_str(), (link + temp).c_str()) != 0) return "";
            if (rename((link + temp).c_str(), link.c_str()) != 0) return "";
            continue;
        }
        Score score;
        score.name = info.file;
        score.channels = {{0, 19, 100, 64}};
        int64_t first = info.startPoint + 768;
        int64_t end = info.loopEnd ? info.loopEnd : first + 8 * 768;
        auto chord = [&](int64_t on, int64_t off) {
            for (int key : {60 + cue, 64 + cue, 67 + cue}) score.notes.push_back({on, off, 0, key, 100});
        };
        if (!info.loopEnd) {
            chord(first, end - 10);
        } else {
            chord(first, 2990);  // nothing sounds across the loop start
            // Mid-loop the organ turns into a piano, softer; the loop start must undo it.
            score.controls = {{3000 + 3072, 0, -1, 0}, {3000 + 3072, 0, 7, 50}};
            for (int64_t at = 3000; at + 768 <= end; at += 3072) chord(at, std::min(at + 3062, end - 10));
        }
        score.endTick = end;
        std::string path = dir + "/" + info.file;
        if (!writeMidiFile(score, path + temp)) return "";
        if (rename((path + temp).c_str(), path.c_str()) != 0) return "";
    }
    return dir;
}

EnginePtr makeTestMusicEngine() {
    std::string dir = writeTestMusic();
    EXPECT_FALSE(dir.empty());
    std::string error;
    SoundEngine* engine = createSoundEngine(findSoundFont().c_str(), dir.c_str(), &error);
    EXPECT_NE(engine, nullptr) << error;
    return EnginePtr(engine);
}

TEST(SoundEngine, AFileWithoutTempoPlaysAt120BeatsAMinute) {
    EnginePtr engine = makeTestMusicEngine();
    ASSERT_TRUE(engine);
    engineHandleCue(engine.get(), SoundCue::StageMusic2);
    std::vector<float> out;
    render(engine.get(), out, kOutputRate);
    int64_t heard = firstSound(out) - kLimiterLookAhead;
    EXPECT_GE(heard, kOutputRate / 2);
    EXPECT_LE(heard, kOutputRate / 2 + 64 + 16);
}

TEST(SoundEngine, ALoopStartsAgainWithTheProgramsAndControllersOfItsStart) {
    EnginePtr engine = makeTestMusicEngine();
    ASSERT_TRUE(engine);
    engineHandleCue(engine.get(), SoundCue::StageMusic1);
    const MusicPiece& piece = *engine->pieces[SoundCue::StageMusic1];
    auto state = [&](int& program, int& volume) {
        int font = 0, bank = 0;
        fluid_synth_get_program(engine->synth, 0, &font, &bank, &program);
        fluid_synth_get_cc(engine->synth, 0, 7, &volume);
    };
    int program = -1, volume = -1;
    state(program, volume);
    EXPECT_EQ(program, 19);
    EXPECT_EQ(volume, 100);
    std::vector<float> out;
    render(engine.get(), out, int64_t(piece.loopEndSample - piece.startSample) - 100);
    state(program, volume);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(volume, 50);
    render(engine.get(), out, 200);
    state(program, volume);
    EXPECT_EQ(program, 19);
    EXPECT_EQ(volume, 100);
}

// A music cue while music plays: the old piece is gone within 12 ms (the new
// one is silent for its first half second), also when it is the same piece,
// which starts again from its start point.
TEST(SoundEngine, MusicCueReplacesOrRestartsTheMusicAtOnce) {
    struct Case {
        int32_t from, to;
    };
    EnginePtr engine = makeTestMusicEngine();
    ASSERT_TRUE(engine);
    for (Case c : {Case{3, 1}, Case{1, 1}, Case{0, 2}, Case{2, 3}, Case{0, 0}, Case{2, 0}}) {
        SCOPED_TRACE(std::to_string(c.from) + " then " + std::to_string(c.to));
        std::vector<float> out;
        engineHandleCue(engine.get(), c.from);
        render(engine.get(), out, secondsToFrames(2.5));
        int64_t switchAt = int64_t(out.size() / 2);
        float before = 0;
        for (size_t i = out.size() - 200; i < out.size(); ++i) before = std::max(before, std::fabs(out[i]));
        ASSERT_GT(before, 0.01f) << "the old piece sounds when the cue comes";
        engineHandleCue(engine.get(), c.to);
        EXPECT_EQ(enginePlayingMusic(engine.get()), c.to);
        render(engine.get(), out, secondsToFrames(1));
        EXPECT_GE(firstSound(out, switchAt + secondsToFrames(0.012)), switchAt + kOutputRate / 2)
            << "sound between the old piece and the new one's first note";
        EXPECT_NE(firstSound(out, switchAt + kOutputRate / 2), -1) << "the new piece is heard";
    }
}

// Stopping a cue's music stops only that piece: asked to stop others, the music playing goes on
// bit for bit as if nothing had been asked; asked to stop its own, it is gone at once.
TEST(SoundEngine, StoppingACuesMusicStopsOnlyItsOwnPiece) {
    EnginePtr asked = makeTestMusicEngine(), alone = makeTestMusicEngine();
    ASSERT_TRUE(asked && alone);
    std::vector<float> heard, untouched;
    engineHandleCue(asked.get(), SoundCue::StageMusic1);
    engineHandleCue(alone.get(), SoundCue::StageMusic1);
    render(asked.get(), heard, secondsToFrames(2.5), 1024, true);
    render(alone.get(), untouched, secondsToFrames(2.5), 1024, true);
    const int64_t askedAt = int64_t(heard.size() / 2);
    for (int32_t other : {int32_t(SoundCue::TitleMusic), int32_t(SoundCue::StageMusic2)})
        engineStopMusic(asked.get(), other);
    EXPECT_EQ(enginePlayingMusic(asked.get()), SoundCue::StageMusic1);
    render(asked.get(), heard, secondsToFrames(1), 1024, true);
    render(alone.get(), untouched, secondsToFrames(1), 1024, true);
    EXPECT_NE(firstSound(heard, askedAt), -1) << "the music goes on";
    EXPECT_TRUE(heard == untouched) << "the music changed when other pieces were stopped";

    engineStopMusic(asked.get(), SoundCue::StageMusic1);
    EXPECT_EQ(enginePlayingMusic(asked.get()), -1);
    const int64_t stoppedAt = int64_t(heard.size() / 2);
    render(asked.get(), heard, secondsToFrames(0.5), 1024, true);
    EXPECT_EQ(firstSound(heard, stoppedAt + secondsToFrames(0.012)), -1) << "sound after its piece was stopped";
}

// Effects sum with the music and with each other, the same effect twice too
// (the sum before the master limiter, which the limiter tests look after).
TEST(SoundEngine, EffectsAddToTheMusicAndToEachOther) {
    const int64_t effectAt = 20000, total = secondsToFrames(3);
    auto scenario = [&](bool music, std::vector<int32_t> effects, bool dry = true) {
        EnginePtr engine = makeEngine();
        std::vector<float> out;
        if (music) engineHandleCue(engine.get(), SoundCue::StageMusic2);
        render(engine.get(), out, effectAt, 500, dry);
        for (int32_t cue : effects) EXPECT_TRUE(engineHandleCue(engine.get(), cue));
        render(engine.get(), out, total - effectAt, 500, dry);
        return out;
    };
    std::vector<float> music = scenario(true, {});
    std::vector<float> start = scenario(false, {SoundCue::GameStart});
    std::vector<float> clear = scenario(false, {SoundCue::StageClear});
    std::vector<float> all = scenario(true, {SoundCue::GameStart, SoundCue::StageClear, SoundCue::GameStart});
    std::vector<float> heard = scenario(false, {SoundCue::GameStart}, false);
    double worst = 0;
    for (size_t i = 0; i < all.size(); ++i)
        worst = std::max(worst, double(std::fabs(all[i] - (music[i] + 2 * start[i] + clear[i]))));
    EXPECT_LT(worst, 1e-5);

    // An effect alone is its file, sample for sample, from the moment it is
    // played; through the limiter too, only later by the look-ahead.
    std::vector<float> file;
    {
        EnginePtr engine = makeEngine();
        file = *engine->effects[SoundCue::GameStart];
    }
    ASSERT_LT((effectAt + kLimiterLookAhead) * 2 + file.size(), start.size());
    for (size_t i = 0; i < file.size(); ++i) ASSERT_EQ(start[size_t(effectAt) * 2 + i], file[i]) << i;
    for (size_t i = 0; i < file.size(); ++i)
        ASSERT_EQ(heard[size_t(effectAt + kLimiterLookAhead) * 2 + i], file[i]) << i;
    EXPECT_GE(firstSound(start), effectAt);
    EXPECT_EQ(firstSound(heard), firstSound(start) + kLimiterLookAhead);
}

TEST(SoundEngine, WhenEveryVoiceIsBusyTheOldestGivesWay) {
    EnginePtr engine = makeEngine();
    ASSERT_TRUE(engine);
    std::vector<float> out;
    for (int i = 0; i < kEffectVoices; ++i) {
        engineHandleCue(engine.get(), SoundCue::GameOver);
        render(engine.get(), out, 64);
    }
    uint64_t oldest = UINT64_MAX;
    for (const EffectVoice& voice : engine->voices) {
        ASSERT_NE(voice.samples, nullptr);
        oldest = std::min(oldest, voice.startOrder);
    }
    engineHandleCue(engine.get(), SoundCue::CursorMove);
    int cursor = 0;
    for (const EffectVoice& voice : engine->voices) {
        EXPECT_NE(voice.startOrder, oldest) << "the oldest voice should have given way";
        if (voice.samples == engine->effects[SoundCue::CursorMove]) ++cursor;
    }
    EXPECT_EQ(cursor, 1);
}

// The same commands at the same frames give the same output, bit for bit,
// whatever the size of the buffers it is rendered in.
TEST(SoundEngine, OutputDoesNotDependOnTheBufferSize) {
    struct Step {
        int64_t at;
        std::function<void(SoundEngine*)> act;
    };
    const std::vector<Step> steps = {
        {0, [](SoundEngine* e) { engineHandleCue(e, SoundCue::StageMusic2); }},
        {9000, [](SoundEngine* e) { engineHandleCue(e, SoundCue::PickupAppears); }},
        {30001, [](SoundEngine* e) { engineHandleCue(e, SoundCue::CreatureKnockedOut); }},
        {70000, [](SoundEngine* e) { engineHandleCue(e, SoundCue::StageMusic3); }},
        {70000, [](SoundEngine* e) { engineHandleCue(e, SoundCue::PickupTaken); }},
        {120007, [](SoundEngine* e) { engineStopMusic(e, SoundCue::StageMusic3); }},
        {130000, [](SoundEngine* e) { engineHandleCue(e, SoundCue::StageMusic1); }},
    };
    const int64_t total = 200000;
    auto run = [&](int block) {
        EnginePtr engine = makeEngine();
        std::vector<float> out;
        for (const Step& step : steps) {
            render(engine.get(), out, step.at - int64_t(out.size() / 2), block);
            step.act(engine.get());
        }
        render(engine.get(), out, total - int64_t(out.size() / 2), block);
        return out;
    };
    std::vector<float> reference = run(4096);
    for (int block : {1, 63, 64, 441, 1024}) {
        std::vector<float> out = run(block);
        ASSERT_EQ(out.size(), reference.size());
        size_t firstDifference = out.size();
        for (size_t i = 0; i < out.size() && firstDifference == out.size(); ++i)
            if (out[i] != reference[i]) firstDifference = i;
        EXPECT_EQ(firstDifference, out.size()) << "buffers of " << block << " frames";
    }
}

// A minute of a stage as the game plays it: cues posted from the game thread
// every 10 ms frame, the device callback rendering 1024-frame buffers. The
// music never drops out and every effect is heard.
TEST(SoundEngine, AWholeStageRendersWithoutADropout) {
    std::map<int64_t, int32_t> cues = {{0, SoundCue::StageMusic1}};  // frame number -> cue
    for (int64_t f = 300; f < 5400; f += 500) cues[f] = SoundCue::PickupAppears;
    for (int64_t f = 460; f < 5400; f += 500) cues[f] = SoundCue::PickupTaken;
    for (int64_t f : {700, 1900, 2600, 3300}) cues[f] = SoundCue::CreatureKnockedOut;
    cues[1500] = SoundCue::PlayerKnockedOut;
    cues[4000] = SoundCue::PauseToggle;
    cues[4150] = SoundCue::PauseToggle;
    cues[5000] = SoundCue::TimeUp;
    cues[5500] = SoundCue::StageClear;
    cues[5800] = SoundCue::StageMusic2;
    const int64_t frames = 6000;

    auto play = [&](bool effects) {
        EnginePtr engine = makeEngine();
        std::vector<float> out;
        std::vector<uint8_t> buffer(1024 * 2 * sizeof(float));
        int64_t rendered = 0;
        for (int64_t f = 0; f < frames; ++f) {
            auto cue = cues.find(f);
            if (cue != cues.end() && (effects || cue->second < kMusicCueCount)) {
                EXPECT_TRUE(enginePostCommand(engine.get(), {SoundCommandKind::PlayCue, cue->second}));
            }
            // The device asks for a buffer whenever the game's clock passes its end.
            while (rendered < (f + 1) * 441) {
                soundCallback(engine.get(), buffer.data(), int(buffer.size()));
                const float* s = reinterpret_cast<const float*>(buffer.data());
                out.insert(out.end(), s, s + 2048);
                rendered += 1024;
            }
        }
        return out;
    };
    std::vector<float> withEffects = play(true), musicOnly = play(false);

    // No dropout: no 20 ms stretch of silence once the music has begun.
    const int64_t window = 882;
    int64_t begin = 0;
    for (int64_t w = begin; w + window < int64_t(withEffects.size() / 2); w += window) {
        float peak = 0;
        for (int64_t i = w * 2; i < (w + window) * 2; ++i) {
            ASSERT_TRUE(std::isfinite(withEffects[size_t(i)]));
            peak = std::max(peak, std::fabs(withEffects[size_t(i)]));
        }
        EXPECT_GT(peak, 1e-4f) << "silence at " << double(w) / kOutputRate << " s";
    }
    // Each effect adds sound within the buffer after its frame.
    for (const auto& cue : cues) {
        if (cue.second < kMusicCueCount) continue;
        int64_t from = cue.first * 441, to = from + 2048 + 2205;
        double added = 0;
        for (int64_t i = from * 2; i < to * 2; ++i) added += std::fabs(withEffects[size_t(i)] - musicOnly[size_t(i)]);
        EXPECT_GT(added / double(to - from), 1e-3) << "cue " << cue.second << " at frame " << cue.first;
    }
}

// The player's volumes: full volume is the mix as made, bit for bit, also after other
// volumes were set; lower steps scale the music before the effects join it and the effects
// before the limiter; 0 is silence.
TEST(SoundEngine, VolumesScaleMusicAndEffectsApartAndFullVolumeChangesNoBit) {
    const int64_t effectAt = 30000, total = secondsToFrames(2.5);
    auto scenario = [&](bool music, bool effect, int musicStep, int effectsStep, bool dry, bool setFirst = false) {
        EnginePtr engine = makeEngine();
        if (setFirst) engineSetVolumes(engine.get(), 3, 0);  // then back, before the first buffer
        if (setFirst || musicStep != kFullVolume || effectsStep != kFullVolume)
            engineSetVolumes(engine.get(), musicStep, effectsStep);
        std::vector<float> out;
        if (music) engineHandleCue(engine.get(), SoundCue::TitleMusic);
        render(engine.get(), out, effectAt, 512, dry);
        if (effect) engineHandleCue(engine.get(), SoundCue::CursorMove);
        render(engine.get(), out, total - effectAt, 512, dry);
        return out;
    };
    const std::vector<float> asMade = scenario(true, true, kFullVolume, kFullVolume, false);
    EXPECT_EQ(scenario(true, true, kFullVolume, kFullVolume, false, true), asMade)
        << "volume 10 after other volumes must give the very same bits";

    const std::vector<float> music = scenario(true, false, kFullVolume, kFullVolume, true);
    const std::vector<float> click = scenario(false, true, kFullVolume, kFullVolume, true);
    ASSERT_GT(firstSound(click), 0);
    const float half = volumeGain(5);
    struct Case {
        int musicStep, effectsStep;
        float musicGain, effectsGain;
    };
    for (const Case& c :
         {Case{5, kFullVolume, half, 1.0f}, Case{kFullVolume, 5, 1.0f, half}, Case{0, kFullVolume, 0, 1},
          Case{kFullVolume, 0, 1, 0}, Case{0, 0, 0, 0}, Case{5, 5, half, half}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.musicStep << ", effects " << c.effectsStep);
        const std::vector<float> mixed = scenario(true, true, c.musicStep, c.effectsStep, true);
        ASSERT_EQ(mixed.size(), music.size());
        size_t wrong = 0;
        for (size_t i = 0; i < mixed.size(); ++i) {
            // The music times its gain, plus the effect times its gain (a fused multiply-add on
            // some machines may round the last bit differently).
            const float expected = music[i] * c.musicGain + click[i] * c.effectsGain;
            if (std::fabs(mixed[i] - expected) > 1e-6f) ++wrong;
        }
        EXPECT_EQ(wrong, 0u);
        if (c.musicGain == 0 && c.effectsGain == 0) {
            EXPECT_EQ(firstSound(mixed), -1) << "both at 0: silence";
        }
    }
}

TEST(SoundEngine, VolumeStepsAreTwoDecibelsApartFromExactlyOneToSilence) {
    EXPECT_EQ(volumeGain(kFullVolume), 1.0f);
    EXPECT_EQ(volumeGain(kFullVolume + 5), 1.0f);
    EXPECT_EQ(volumeGain(0), 0.0f);
    EXPECT_EQ(volumeGain(-3), 0.0f);
    for (int step = 1; step < kFullVolume; ++step) {
        const double decibels = 20 * std::log10(double(volumeGain(step)));
        EXPECT_NEAR(decibels, -2.0 * (kFullVolume - step), 1e-4) << step;
    }
}

// The game-facing set-up on SDL's dummy audio driver.
TEST(SoundSystem, InitPlayAndReleaseOnADevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string font = findSoundFont();
    EXPECT_EQ(initSoundFrom("/nonexistent/font.sf2", kRunDir.c_str()), -1);
    EXPECT_EQ(initSoundFrom(font.c_str(), "/nonexistent"), -3);
    EXPECT_EQ(game.sound, nullptr);

    ASSERT_EQ(initSoundFrom(font.c_str(), kRunDir.c_str()), 0);
    ASSERT_NE(game.sound, nullptr);
    playCue(SoundCue::TitleMusic);
    playCue(SoundCue::CursorMove);
    SDL_Delay(100);  // the device thread takes the commands on its next buffer
    SDL_LockAudioDevice(game.sound->device);
    EXPECT_EQ(enginePlayingMusic(game.sound), SoundCue::TitleMusic);
    SDL_UnlockAudioDevice(game.sound->device);
    stopMusic(SoundCue::TitleMusic);

    // A cue that cannot be played leaves one trace line and nothing else.
    testing::internal::CaptureStderr();
    playCue(99);
    std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("再生に失敗"), std::string::npos);
    EXPECT_NE(trace.find("99"), std::string::npos);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 1);

    // A full command queue (the audio thread held) is a failed playback too.
    SDL_LockAudioDevice(game.sound->device);
    testing::internal::CaptureStderr();
    for (int i = 0; i < kCommandQueueSize + 1; ++i) playCue(SoundCue::PickupTaken);
    trace = testing::internal::GetCapturedStderr();
    SDL_UnlockAudioDevice(game.sound->device);
    EXPECT_NE(trace.find("再生に失敗"), std::string::npos);

    releaseSound();
    EXPECT_EQ(game.sound, nullptr);
    playCue(SoundCue::CursorMove);  // no engine: silently nothing

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(initSoundFrom(font.c_str(), kRunDir.c_str()), -2);
    EXPECT_EQ(game.sound, nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

// The volumes change on the game thread while the device's thread renders with them (the
// thread-sanitizer check runs this too).
TEST(SoundSystem, VolumesChangeWhileSoundPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string font = findSoundFont();
    ASSERT_EQ(initSoundFrom(font.c_str(), kRunDir.c_str()), 0);
    playCue(SoundCue::TitleMusic);
    for (int i = 0; i < 200; ++i) {
        setSoundVolumes(i % (kFullVolume + 1), (3 * i) % (kFullVolume + 1));
        if (i % 20 == 0) playCue(SoundCue::CursorMove);
        SDL_Delay(1);
    }
    setSoundVolumes(4, 7);
    EXPECT_EQ(game.sound->musicGain.load(), volumeGain(4));
    EXPECT_EQ(game.sound->effectsGain.load(), volumeGain(7));
    releaseSound();
    setSoundVolumes(5, 5);  // no engine: nothing
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
