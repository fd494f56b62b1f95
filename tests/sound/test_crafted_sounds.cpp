// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Small files made here, byte by byte, where the real sounds would never show a fault: a WAV
// with chunks of odd length, and a piece whose notes and controllers sit exactly on its start,
// loop and end points, played through the sequencer into a real synth.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sound/effect_file.h"
#include "sound/midi_file.h"
#include "sound/sequencer.h"
#include "sound/sound_font_search.h"
#include "tests/sound/midi_bytes.h"

namespace {

using namespace midibytes;

// --- WAV ---

void little(Bytes& out, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A RIFF chunk with the pad byte that follows an odd length.
Bytes riffChunk(const char* id, const Bytes& body) {
    Bytes out(id, id + 4);
    little(out, uint32_t(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2) out.push_back(0);
    return out;
}

Bytes wavFile(const std::vector<Bytes>& chunks) {
    Bytes inner = {'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) inner.insert(inner.end(), c.begin(), c.end());
    Bytes out = {'R', 'I', 'F', 'F'};
    little(out, uint32_t(inner.size()), 4);
    out.insert(out.end(), inner.begin(), inner.end());
    return out;
}

// 16-bit mono (at 44.1 kHz unless told), as plain PCM or as the extensible format with a PCM
// subformat.
Bytes formatChunk(bool extensible, uint32_t rate = 44100, uint16_t channels = 1) {
    Bytes body;
    little(body, extensible ? 0xFFFE : 1, 2);
    little(body, channels, 2);
    little(body, rate, 4);
    little(body, rate * 2 * channels, 4);
    little(body, 2 * channels, 2);
    little(body, 16, 2);
    if (extensible) {
        little(body, 22, 2);
        little(body, 16, 2);
        little(body, 4, 4);  // front centre
        const Bytes pcm = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        body.insert(body.end(), pcm.begin(), pcm.end());
    }
    return riffChunk("fmt ", body);
}

Bytes dataChunk() {
    Bytes body;
    for (int i = 0; i < 441; ++i) little(body, uint32_t(int16_t((i * 37 % 2000 - 1000) * 16)), 2);
    return riffChunk("data", body);
}

// RIFF pads every chunk to an even size: a chunk of odd length anywhere before the data must
// not shift where the next one is looked for.
TEST(EffectFile, ChunksOfOddLengthAreFollowedByTheirPadByte) {
    std::vector<float> plain;
    std::string why;
    ASSERT_TRUE(decodeEffect(wavFile({formatChunk(false), dataChunk()}), plain, &why)) << why;
    ASSERT_EQ(plain.size(), 441u * 2);
    EXPECT_FLOAT_EQ(plain[2], float(int16_t((37 - 1000) * 16)) / 32768.0f);
    EXPECT_EQ(plain[2], plain[3]) << "mono is heard on both sides";

    const Bytes list = riffChunk("LIST", {'I', 'N', 'F', 'O', 'x'});
    const Bytes junk = riffChunk("junk", {1, 2, 3});
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"an odd LIST chunk before the data", wavFile({formatChunk(false), list, dataChunk()})},
        {"an odd chunk before the format", wavFile({junk, formatChunk(false), dataChunk()})},
        {"the extensible format, then an odd LIST chunk", wavFile({formatChunk(true), list, dataChunk()})},
    };
    for (const Case& c : cases) {
        std::vector<float> out;
        EXPECT_TRUE(decodeEffect(c.file, out, &why)) << c.what << ": " << why;
        EXPECT_EQ(out, plain) << c.what;
    }
}

// The rates a sound may have run from the lowest to the highest the game plays, both taken;
// one step outside is refused with the rate as the reason. A RIFF file of another kind is no
// WAV, whatever SDL would make of it.
struct PlayedOrRefused {
    const char* what;
    Bytes file;
    const char* refusal;  // null: played
};

void expectPlayedOrRefused(const PlayedOrRefused& c) {
    std::vector<float> out;
    std::string why;
    const bool played = decodeEffect(c.file, out, &why);
    if (!c.refusal) {
        EXPECT_TRUE(played) << c.what << ": " << why;
        EXPECT_FALSE(out.empty()) << c.what;
    } else {
        EXPECT_FALSE(played) << c.what;
        EXPECT_NE(why.find(c.refusal), std::string::npos) << c.what << ": " << why;
    }
}

TEST(EffectFile, RatesAreTakenUpToBothEndsAndOtherRiffFilesAreRefused) {
    using Case = PlayedOrRefused;
    Bytes otherKind = wavFile({formatChunk(false), dataChunk()});
    otherKind[11] = 'X';  // "WAVX"
    const Case cases[] = {
        {"the lowest rate", wavFile({formatChunk(false, kEffectMinRate), dataChunk()}), nullptr},
        {"the highest rate", wavFile({formatChunk(false, kEffectMaxRate), dataChunk()}), nullptr},
        {"below the lowest", wavFile({formatChunk(false, kEffectMinRate - 1), dataChunk()}), "sample rate"},
        {"above the highest", wavFile({formatChunk(false, kEffectMaxRate + 1), dataChunk()}), "sample rate"},
        {"a RIFF file of another kind", otherKind, "not a WAV file"},
    };
    for (const Case& c : cases) expectPlayedOrRefused(c);
}

// Up to the most channels an effect may have, taken; one more, refused for its channels. A plain
// format chunk as long as the extensible one is still read as plain PCM; a WAV header with
// nothing after it is a WAV lacking its chunks, and a file cut off after a chunk's header is
// refused even when the data came before.
TEST(EffectFile, ChannelCountsFormatLengthsAndCutOffChunksAtTheirEdges) {
    Bytes plainButLong = formatChunk(false);
    plainButLong.resize(plainButLong.size() + 24, 0);  // a 40-byte body, its extension all zero
    plainButLong[4] = 40;
    plainButLong[8 + 16] = 22;  // the extension's size
    const Bytes cutOff = {'L', 'I', 'S', 'T', 4, 0, 0, 0};
    const PlayedOrRefused cases[] = {
        {"the most channels", wavFile({formatChunk(false, 44100, kEffectMaxChannels), dataChunk()}), nullptr},
        {"one channel more", wavFile({formatChunk(false, 44100, kEffectMaxChannels + 1), dataChunk()}), "channels"},
        {"a plain format chunk of 40 bytes", wavFile({plainButLong, dataChunk()}), nullptr},
        {"a WAV header with no chunks", wavFile({}), "no format or no data chunk"},
        {"a chunk header last, its body missing", wavFile({formatChunk(false), dataChunk(), cutOff}),
         "runs past the end"},
    };
    for (const PlayedOrRefused& c : cases) expectPlayedOrRefused(c);
}

// --- the sequencer ---

// A synth as the engine makes it (dry, 44.1 kHz) with the installed font, and a sequencer
// rendering into it the way the engine does: up to each event, sample-exact.
struct SynthPlayer {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    Sequencer seq;
    std::vector<SentNote> sent;
    int64_t now = 0;

    SynthPlayer() {
        fluid_settings_setnum(settings, "synth.sample-rate", kOutputRate);
        fluid_settings_setint(settings, "synth.reverb.active", 0);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        synth = new_fluid_synth(settings);
        const std::string font = findSoundFont();
        EXPECT_FALSE(font.empty()) << "the timgm6mb-soundfont package is needed";
        EXPECT_GE(fluid_synth_sfload(synth, font.c_str(), 1), 0);
        seq.sentNotes = &sent;
    }
    ~SynthPlayer() {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
    void render(int64_t frames) {
        std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
        for (int64_t done = 0; done < frames;) {
            sequencerProcess(seq, synth, now);
            const int64_t chunk = std::max<int64_t>(1, std::min(frames - done, sequencerNextDue(seq) - now));
            fluid_synth_write_float(synth, int(chunk), left.data(), int(done), 1, right.data(), int(done), 1);
            done += chunk;
            now += chunk;
        }
    }
    int cc(int number) {
        int value = -1;
        fluid_synth_get_cc(synth, 0, number, &value);
        return value;
    }
    // Whether a voice of the key still sounds unreleased.
    bool keyHeld(int channel, int key) {
        fluid_voice_t* voices[256] = {};
        fluid_synth_get_voicelist(synth, voices, 256, -1);
        for (fluid_voice_t* voice : voices)
            if (voice && fluid_voice_get_channel(voice) == channel && fluid_voice_get_key(voice) == key &&
                fluid_voice_is_on(voice))
                return true;
        return false;
    }
    bool anyHeldInSequencer() const {
        for (const auto& channel : seq.held)
            for (uint8_t key : channel)
                if (key) return true;
        return false;
    }
};

// 768 ticks a quarter at 120 beats a minute: a quarter is 22050 samples, a tick 28.7109375.
constexpr int kQuarter = 768;
constexpr double kSamplesPerTick = 22050.0 / kQuarter;
constexpr uint32_t kLoopStart = kQuarter, kLoopEnd = 5 * kQuarter;

// One channel: the settings before the loop (a reset in among them), a note exactly on the
// loop start, other settings in mid-loop, a note held over the loop end, and a release and a
// new note exactly on the loop end, which belong to what comes after the loop.
MusicPiece craftedPiece(const CueInfo& cue) {
    TrackWriter t;
    t.at(0, {0xC0, 19});       // organ: it sounds as long as it is held
    t.at(0, {0xB0, 11, 20});   // expression, undone by the reset below
    t.at(10, {0xB0, 121, 0});  // reset all controllers
    t.at(20, {0xB0, 10, 0});   // pan hard left
    t.at(20, {0xB0, 1, 30});   // modulation: a reset would clear it
    t.at(20, {0xE0, 0, 0});    // pitch bend all the way down
    t.at(kLoopStart, {0x90, 60, 100});
    t.at(kLoopStart + 700, {0x80, 60, 0});
    t.at(2000, {0xB0, 0, 1});  // bank 1 for the next program change
    t.at(2000, {0xB0, 32, 1});
    t.at(2000, {0xC0, 40});
    t.at(2000, {0xB0, 1, 100});
    t.at(2000, {0xB0, 10, 127});
    t.at(2000, {0xB0, 11, 50});
    t.at(2000, {0xE0, 0x7F, 0x7F});
    t.at(3000, {0x90, 64, 100});
    t.at(kLoopEnd, {0x80, 64, 0});
    t.at(kLoopEnd, {0x90, 67, 100});
    t.at(kLoopEnd + 384, {0x80, 67, 0});
    MidiFile file;
    EXPECT_TRUE(parseMidiFile(smf(0, kQuarter, {t.track(kLoopEnd + 768)}), file));
    return buildMusicPiece(file, cue);
}

const CueInfo kLoopingCue = {"crafted.mid", true, 0, kLoopStart, kLoopEnd};

// Over three passes: the note on the loop start is played on it every time, to the sample;
// the note on the loop end never (it belongs after the loop); the note held over the loop end
// is released there, in the synth and in the sequencer's own record of held notes; and every
// controller stands at the loop start as it stood there the first time.
TEST(Sequencer, APieceLoopsSampleExactlyWithItsNotesReleasedAndItsControllersBack) {
    const MusicPiece piece = craftedPiece(kLoopingCue);
    SynthPlayer player;
    sequencerStart(player.seq, player.synth, piece, 1, 0);
    const int64_t loopLength = int64_t((kLoopEnd - kLoopStart) * kSamplesPerTick);
    ASSERT_EQ(double(loopLength), (kLoopEnd - kLoopStart) * kSamplesPerTick) << "a whole number of samples";
    const int64_t loopEnd = int64_t(kLoopEnd * kSamplesPerTick);

    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass + 1));
        // Just before the loop end: the mid-loop settings and the held note.
        player.render(loopEnd + pass * loopLength - 10 - player.now);
        EXPECT_TRUE(player.keyHeld(0, 64));
        EXPECT_EQ(player.cc(10), 127);
        int font = 0, bank = 0, program = 0;
        fluid_synth_get_program(player.synth, 0, &font, &bank, &program);
        EXPECT_EQ(bank, 1);
        EXPECT_EQ(program, 40);
        // Just after it: back at the loop start.
        player.render(20);
        EXPECT_FALSE(player.keyHeld(0, 64)) << "the note held over the loop end sounds on";
        EXPECT_TRUE(player.keyHeld(0, 60)) << "the note on the loop start";
        for (int key = 0; key < 128; ++key)
            EXPECT_EQ(player.seq.held[0][key], key == 60 ? 1 : 0) << "the sequencer's record, key " << key;
        fluid_synth_get_program(player.synth, 0, &font, &bank, &program);
        EXPECT_EQ(bank, 0);
        EXPECT_EQ(program, 19);
        EXPECT_EQ(player.cc(0), 0);
        EXPECT_EQ(player.cc(32), 0);
        EXPECT_EQ(player.cc(1), 30) << "modulation";
        EXPECT_EQ(player.cc(10), 0) << "pan";
        EXPECT_EQ(player.cc(11), 127) << "expression, as the reset left it";
        int bend = -1;
        fluid_synth_get_pitch_bend(player.synth, 0, &bend);
        EXPECT_EQ(bend, 0);
    }

    const int64_t loopStartNote = int64_t(std::ceil(kLoopStart * kSamplesPerTick));
    const int64_t heldNote = int64_t(std::ceil(3000 * kSamplesPerTick));
    std::vector<SentNote> expected;
    for (int pass = 0; pass < 4; ++pass) {
        expected.push_back({loopStartNote + pass * loopLength, 0, 60});
        if (pass < 3) expected.push_back({heldNote + pass * loopLength, 0, 64});
    }
    ASSERT_EQ(player.sent.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(player.sent[i].sample, expected[i].sample) << "note " << i;
        EXPECT_EQ(player.sent[i].key, expected[i].key) << "note " << i;
    }

    // A stop silences everything and forgets every note.
    sequencerStop(player.seq, player.synth);
    player.render(64);
    EXPECT_FALSE(player.keyHeld(0, 60));
    EXPECT_FALSE(player.anyHeldInSequencer());
}

// A start point on a note: the note is the first thing heard, at once, and the channel is set
// as the piece had set it by then (the reset taken into account).
TEST(Sequencer, APieceStartsOnANoteWithTheSettingsMadeBeforeIt) {
    const MusicPiece piece = craftedPiece({"crafted.mid", true, kLoopStart, kLoopStart, kLoopEnd});
    SynthPlayer player;
    player.render(1000);
    sequencerStart(player.seq, player.synth, piece, 1, player.now);
    int font = 0, bank = 0, program = 0;
    fluid_synth_get_program(player.synth, 0, &font, &bank, &program);
    EXPECT_EQ(program, 19);
    EXPECT_EQ(player.cc(10), 0);
    EXPECT_EQ(player.cc(11), 127);
    int bend = -1;
    fluid_synth_get_pitch_bend(player.synth, 0, &bend);
    EXPECT_EQ(bend, 0);
    player.render(100);
    ASSERT_FALSE(player.sent.empty());
    EXPECT_EQ(player.sent[0].key, 60);
    EXPECT_EQ(player.sent[0].sample, 1000);
}

}  // namespace
