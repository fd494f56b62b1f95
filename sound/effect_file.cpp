// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/effect_file.h"

#include <SDL.h>

#include <cstring>

#include "core/data_file.h"
#include "sound/sequencer.h"

namespace {

bool fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

uint32_t little(const std::vector<uint8_t>& b, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | b[at + size_t(i)];
    return value;
}

// SDL's reader trusts the lengths a file declares and sizes its buffers by them (a compressed
// format by its block fields), so a few bytes can ask it for gigabytes. It gets only files
// whose every chunk lies within the file, in plain integer or float PCM, which it decodes
// into at most the file's own size (a little more for 24-bit).
std::string checkWavLayout(const std::vector<uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0)
        return "not a WAV file";
    bool format = false, data = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t length = little(b, at + 4, 4);
        if (length > b.size() - at - 8) return "a chunk runs past the end of the file";
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && length >= 16) {
            uint32_t tag = little(b, at + 8, 2);
            if (tag == 0xFFFE && length >= 40) tag = little(b, at + 8 + 24, 2);  // extensible: its subformat
            if (tag != 1 && tag != 3)
                return "format " + std::to_string(tag) + " (only integer and float PCM are played)";
            format = true;
        }
        if (std::memcmp(&b[at], "data", 4) == 0) data = true;
        at += 8 + size_t(length) + (length & 1);
    }
    if (!format || !data) return "no format or no data chunk";
    return "";
}

}  // namespace

bool decodeEffect(const std::vector<uint8_t>& bytes, std::vector<float>& out, std::string* why) {
    out.clear();
    const std::string layout = checkWavLayout(bytes);
    if (!layout.empty()) return fail(why, layout);
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!memory) return fail(why, SDL_GetError());
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(memory, 1, &spec, &data, &length)) return fail(why, SDL_GetError());

    const int frameBytes = int(SDL_AUDIO_BITSIZE(spec.format) / 8) * int(spec.channels);
    std::string reason;
    if (spec.freq < kEffectMinRate || spec.freq > kEffectMaxRate)
        reason = "sample rate " + std::to_string(spec.freq) + " Hz";
    else if (spec.channels < 1 || spec.channels > kEffectMaxChannels)
        reason = std::to_string(int(spec.channels)) + " channels";
    else if (frameBytes <= 0 || length < Uint32(frameBytes) || !data)
        reason = "no sound data";  // SDL reads some formats' empty data chunks and refuses others'
    else if (double(length) / frameBytes / spec.freq > kEffectMaxSeconds)
        reason = "longer than " + std::to_string(int(kEffectMaxSeconds)) + " s";
    if (!reason.empty()) {
        SDL_FreeWAV(data);
        return fail(why, reason);
    }

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, kOutputRate) < 0) {
        SDL_FreeWAV(data);
        return fail(why, SDL_GetError());
    }
    // A part of a frame at the end is no sound; the converter gets whole frames only.
    length -= length % Uint32(frameBytes);
    // Bounded by the checks above: at most 30 s of 8 channels at the lowest rate.
    std::vector<Uint8> buffer(size_t(length) * size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return fail(why, SDL_GetError());
    const int outBytes = cvt.needed ? cvt.len_cvt : cvt.len;
    // Whole stereo frames only.
    const size_t samples = size_t(outBytes) / (2 * sizeof(float)) * 2;
    // Too few frames to last one output frame once converted: nothing to hear.
    if (samples == 0) return fail(why, "no sound data");
    out.resize(samples);
    std::memcpy(out.data(), buffer.data(), samples * sizeof(float));
    return true;
}

bool loadEffectFile(const std::string& path, std::vector<float>& out, std::string* why) {
    std::vector<uint8_t> bytes;
    if (!readDataFile(path, kEffectFileCap, bytes, why)) return false;
    if (decodeEffect(bytes, out, why)) return true;
    if (why) *why = path + ": " + *why;
    return false;
}
