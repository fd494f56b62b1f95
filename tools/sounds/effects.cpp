// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "tools/sounds/effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "sound/loudness.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Loudness as heard, in LUFS, with the mono effect on both speakers. The four
// pieces all play at about -20.3 LUFS; an effect sits 5 to 6 LU over them, so it
// is clearly heard without startling, the alarm 8 LU over. (The tests hold
// these margins against the music as the engine renders it.)
constexpr double kUiLufs = -15.3;     // menu cursor and pause click
constexpr double kEventLufs = -14.3;  // play events and jingles
constexpr double kAlarmLufs = -12.3;  // time up

using Buffer = std::vector<double>;

Buffer silence(double seconds) { return Buffer(size_t(std::lround(seconds * kEffectRate)), 0.0); }

double midiHz(double key) { return 440.0 * std::pow(2.0, (key - 69.0) / 12.0); }

// A band-limited tone added into `out` from `start` for `length` seconds. The
// pitch may glide (frequency as a function of time from the start), the
// harmonics are weights of 1, 2, 3... times the fundamental, and the envelope is a
// short attack then an exponential decay with a short release at the end.
template <typename Pitch>
void addTone(Buffer& out, double start, double length, Pitch pitch, const std::vector<double>& harmonics, double level,
             double decayPerSecond, double attack = 0.004, double startPhase = 0) {
    size_t first = size_t(std::lround(start * kEffectRate));
    size_t count = size_t(std::lround(length * kEffectRate));
    double phase = startPhase;
    const double release = std::min(0.012, length / 3);
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = double(i) / kEffectRate;
        double hz = pitch(t);
        double value = 0;
        for (size_t h = 0; h < harmonics.size(); ++h) {
            if (hz * double(h + 1) >= kEffectRate * 0.45) break;
            value += harmonics[h] * std::sin(phase * double(h + 1));
        }
        double envelope = std::exp(-decayPerSecond * t);
        if (t < attack) envelope *= t / attack;
        if (length - t < release) envelope *= (length - t) / release;
        out[first + i] += level * envelope * value;
        phase += 2 * kPi * hz / kEffectRate;
        if (phase > 2 * kPi) phase -= 2 * kPi;
    }
}

void addNote(Buffer& out, double start, double length, double key, const std::vector<double>& harmonics, double level,
             double decay) {
    double hz = midiHz(key);
    addTone(
        out, start, length, [hz](double) { return hz; }, harmonics, level, decay);
}

// Deterministic noise (a 32-bit LCG), so every build writes the same bytes.
struct Noise {
    uint32_t state = 0x1234567u;
    double next() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 23) - 1.0;
    }
};

double loudnessAsPlayed(const Buffer& mono) {
    std::vector<float> stereo;
    stereo.reserve(mono.size() * 2);
    for (double s : mono) stereo.insert(stereo.end(), {float(s), float(s)});
    return integratedLoudness(stereo.data(), mono.size(), 2, kEffectRate);
}

// Removes any offset, fades both ends to exact silence and sets the loudness.
Buffer finish(Buffer samples, double lufs) {
    // A DC blocker (one-pole high-pass near 15 Hz) keeps glides and decays centred.
    double previousIn = 0, previousOut = 0;
    const double pole = 1.0 - 2 * kPi * 15.0 / kEffectRate;
    for (double& s : samples) {
        double out = s - previousIn + pole * previousOut;
        previousIn = s;
        previousOut = out;
        s = out;
    }
    double mean = 0;
    for (double s : samples) mean += s;
    mean /= double(samples.size());
    for (double& s : samples) s -= mean;
    // Raised-cosine ramps: 3 ms in, 8 ms out, ending on zero.
    const size_t in = size_t(0.003 * kEffectRate), out = size_t(0.008 * kEffectRate);
    for (size_t i = 0; i < in; ++i) samples[i] *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(in));
    for (size_t i = 0; i < out; ++i)
        samples[samples.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(out));
    const double gain = std::pow(10.0, (lufs - loudnessAsPlayed(samples)) / 20.0);
    for (double& s : samples) s *= gain;
    return samples;
}

const std::vector<double> kSquarish = {1, 0, 0.33, 0, 0.2, 0, 0.14, 0, 0.11};
const std::vector<double> kBright = {1, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14, 0.12};
const std::vector<double> kBell = {1, 0, 0, 0.4, 0, 0, 0, 0.15};
const std::vector<double> kSoft = {1, 0.25, 0.1};
const std::vector<double> kSine = {1};

// A soft wooden tick for the menu cursor: a round B4 that dips a little as it
// dies, far below the bright F6 ring of the paint pickup, so moving through a
// menu never sounds like taking a can.
Buffer cursorMove() {
    Buffer b = silence(0.07);
    const double hz = midiHz(71);
    addTone(
        b, 0, 0.07, [hz](double t) { return hz * (1 - 0.4 * t); }, kSoft, 1.0, 45);
    return b;
}

// A rising arpeggio C5 E5 G5 C6 that lands on a held, shimmering C6 with E6 above.
Buffer gameStart() {
    Buffer b = silence(1.15);
    const double keys[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) addNote(b, i * 0.09, 0.12, keys[i], kBright, 0.8, 6);
    for (double key : {84.0, 88.0}) {
        double hz = midiHz(key);
        addTone(
            b, 0.36, 0.79, [hz](double t) { return hz * (1 + 0.006 * std::sin(2 * kPi * 6 * t)); }, kBright, 0.6, 3.2);
    }
    return b;
}

// A sparkle: quick high bell pings on a pentatonic scale, rising then falling.
Buffer pickupAppears() {
    Buffer b = silence(0.45);
    const double keys[8] = {96, 99, 101, 103, 106, 103, 108, 111};
    for (int i = 0; i < 8; ++i) addNote(b, i * 0.045, 0.09, keys[i], kBell, 0.9 - i * 0.06, 30);
    return b;
}

// A creature knocked out: a quick bright zip upward and a high pop, light and short, the
// sound of winning a meeting.
Buffer creatureKnockedOut() {
    Buffer b = silence(0.3);
    addTone(
        b, 0, 0.14, [](double t) { return 700.0 * std::pow(4.0, t / 0.14); }, kBright, 0.9, 6);
    addNote(b, 0.14, 0.16, 96, kBell, 0.8, 22);
    return b;
}

// The player knocked out: a low buzzing fall of three steps, G3 D3 G2, over a dull thud,
// heavier and far lower than anything else the game plays.
Buffer playerKnockedOut() {
    Buffer b = silence(0.9);
    Noise noise;
    double low = 0;
    for (size_t i = 0; i < size_t(0.12 * kEffectRate); ++i) {
        low += 0.08 * (noise.next() - low);
        b[i] += 1.5 * low * std::exp(-double(i) / kEffectRate * 30);
    }
    const double keys[3] = {55, 50, 43};
    for (int i = 0; i < 3; ++i) {
        const double hz = midiHz(keys[i]), length = i == 2 ? 0.5 : 0.2;
        addTone(
            b, i * 0.2, length, [hz](double t) { return hz * (1 - 0.06 * t); }, kSquarish, 0.9, i == 2 ? 3 : 4);
    }
    return b;
}

// An alarm: four two-tone beeps, buzzing with strong overtones, so that it is never taken
// for a jingle in the same register.
Buffer timeUp() {
    Buffer b = silence(1.1);
    const std::vector<double> buzz = {1, 0.9, 0.8, 0.7, 0.6, 0.5, 0.45, 0.4, 0.35, 0.3};
    for (int i = 0; i < 4; ++i) {
        addNote(b, i * 0.27, 0.12, 81, buzz, 1.0, 1);
        addNote(b, i * 0.27 + 0.12, 0.12, 76, buzz, 1.0, 1);
    }
    return b;
}

// A coin: C6 then a ringing F6, clear of the game start's C6 chord.
Buffer pickupTaken() {
    Buffer b = silence(0.28);
    addNote(b, 0, 0.06, 84, kSquarish, 0.8, 2);
    addNote(b, 0.06, 0.22, 89, kSquarish, 0.8, 12);
    return b;
}

// The jingles sound over whatever stage piece plays (G major, E minor or D
// minor), so they use only the notes those three keys share: C D E G A. Nothing
// of theirs is foreign to the key under them.

// A sad jingle: a slow descent E4 D4 C4 to a long A3 with a drooping end, A
// minor in colour, which is at home in all three keys.
Buffer gameOver() {
    Buffer b = silence(2.4);
    const double keys[3] = {64, 62, 60};
    for (int i = 0; i < 3; ++i) addNote(b, i * 0.36, 0.34, keys[i], kSoft, 0.9, 2);
    double hz = midiHz(57);
    addTone(
        b, 1.08, 1.32, [hz](double t) { return hz * std::pow(2.0, -std::max(0.0, t - 0.6) * 0.25 / 12.0 * 4); }, kSoft,
        0.9, 1.6);
    addNote(b, 1.08, 1.32, 45, kSine, 0.5, 1.6);
    return b;
}

// The pause: two soft low knocks, A4 then D4, slower and duller than the menu cursor's
// single tick.
Buffer pauseToggle() {
    Buffer b = silence(0.15);
    addNote(b, 0, 0.065, 69, kSine, 0.9, 40);
    addNote(b, 0.07, 0.08, 62, kSine, 0.9, 30);
    return b;
}

// A fanfare: an A4 D5 E5 G5 pickup into a held open chord of fourths and
// fifths, D4 A4 D5 G5 A5. Without a third it takes the colour of the key under
// it, and none of its notes is a semitone from the home chord of any stage
// piece: Gsus2 over G major, Em7 with an added fourth over E minor, Dsus4 over
// D minor.
Buffer stageClear() {
    Buffer b = silence(2.2);
    const double keys[4] = {69, 74, 76, 79};
    for (int i = 0; i < 4; ++i) addNote(b, i * 0.13, 0.13, keys[i], kBright, 0.7, 3);
    addNote(b, 0.52, 0.2, 76, kBright, 0.7, 3);
    addNote(b, 0.72, 0.2, 81, kBright, 0.7, 3);
    // The voices start at spread phases so their first peaks do not all coincide.
    const double chord[5] = {62, 69, 74, 79, 81};
    for (int i = 0; i < 5; ++i) {
        double hz = midiHz(chord[i]);
        addTone(
            b, 0.92, 1.28, [hz](double t) { return hz * (1 + 0.004 * std::sin(2 * kPi * 5 * t)); }, kBright,
            i == 4 ? 0.3 : 0.4, 1.5, 0.004, 2 * kPi * i / 5);
    }
    return b;
}

void putLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

std::vector<Effect> synthesizeEffects() {
    return {
        {SoundCue::CursorMove, finish(cursorMove(), kUiLufs)},
        {SoundCue::GameStart, finish(gameStart(), kEventLufs)},
        {SoundCue::PickupAppears, finish(pickupAppears(), kEventLufs)},
        {SoundCue::CreatureKnockedOut, finish(creatureKnockedOut(), kEventLufs)},
        {SoundCue::PlayerKnockedOut, finish(playerKnockedOut(), kEventLufs)},
        {SoundCue::TimeUp, finish(timeUp(), kAlarmLufs)},
        {SoundCue::PickupTaken, finish(pickupTaken(), kEventLufs)},
        {SoundCue::GameOver, finish(gameOver(), kEventLufs)},
        {SoundCue::PauseToggle, finish(pauseToggle(), kUiLufs)},
        {SoundCue::StageClear, finish(stageClear(), kEventLufs)},
    };
}

bool writeWavFile(const std::vector<double>& samples, const std::string& path) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    putLittleEndian(file, 36 + dataBytes, 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLittleEndian(file, 16, 4);
    putLittleEndian(file, 1, 2);  // PCM
    putLittleEndian(file, 1, 2);  // mono
    putLittleEndian(file, kEffectRate, 4);
    putLittleEndian(file, kEffectRate * 2, 4);
    putLittleEndian(file, 2, 2);
    putLittleEndian(file, 16, 2);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    putLittleEndian(file, dataBytes, 4);
    for (double s : samples) {
        long value = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        putLittleEndian(file, uint32_t(int16_t(value)), 2);
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && ok;
}
