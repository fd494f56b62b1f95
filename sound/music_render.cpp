// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/music_render.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

// The most frames written in one go; renderMusicPiece cuts a chunk shorter when an event falls due
// inside it, so every event reaches the synth on its exact frame.
constexpr int64_t kRenderChunk = 4096;
// Raised whenever the rendering or the file's layout changes, so old files are not played.
constexpr uint32_t kRenderVersion = 1;

// FNV-1a over raw bytes; each add folds bytes into `value`, so the key depends on the order in
// which things are added.
struct Hash {
    uint64_t value = 1469598103934665603ull;  // FNV-1a, 64 bits
    void add(const void* bytes, size_t count) {
        const uint8_t* from = static_cast<const uint8_t*>(bytes);
        for (size_t i = 0; i < count; ++i) value = (value ^ from[i]) * 1099511628211ull;
    }
    template <typename T>
    void add(const T& value) {
        // Hashes the object's bytes as they lie in memory, so a double counts by its bit pattern.
        add(&value, sizeof value);
    }
    // The terminating zero is hashed too, so consecutive strings such as "ab" then "c" and "a"
    // then "bc" give different keys.
    void add(const std::string& text) { add(text.data(), text.size() + 1); }
};

}  // namespace

MusicTimes musicTimesOf(const MusicPiece& piece) {
    return {piece.loops, piece.startSample, piece.loopStartSample, piece.loopEndSample, pieceRingOutEnd(piece)};
}

uint64_t musicRenderKey(const MusicPiece& piece, const CueInfo& cue, const std::string& fontPath,
                        fluid_settings_t* settings) {
    Hash hash;
    hash.add(kRenderVersion);
    for (const SequencedEvent& event : piece.events) {
        hash.add(event.sample);
        hash.add(uint8_t(event.type));
        hash.add(event.channel);
        hash.add(event.data1);
        hash.add(event.value);
    }
    const MusicTimes times = musicTimesOf(piece);
    hash.add(times.loops);
    for (double time : {times.startSample, times.loopStartSample, times.loopEndSample, times.ringOutEndSample})
        hash.add(time);
    hash.add(std::string(cue.file));
    for (int64_t point : {cue.startPoint, cue.loopStart, cue.loopEnd}) hash.add(point);
    // Zero-initialised, so the size and time fields are defined even if stat does not fill them.
    struct stat info {};
    stat(fontPath.c_str(), &info);
    hash.add(fontPath);
    hash.add(int64_t(info.st_size));
    hash.add(int64_t(info.st_mtim.tv_sec));
    hash.add(int64_t(info.st_mtim.tv_nsec));
    hash.add(std::string(fluid_version_str()));
    // The values are read from `settings` as they stand now, so changing any of these settings
    // gives a new key and the old file is not matched.
    for (const char* name : {"synth.sample-rate", "synth.gain"}) {
        double value = 0;
        fluid_settings_getnum(settings, name, &value);
        hash.add(value);
    }
    for (const char* name : {"synth.reverb.active", "synth.chorus.active", "synth.polyphony", "synth.cpu-cores",
                             "synth.dynamic-sample-loading", "synth.min-note-length"}) {
        int value = 0;
        fluid_settings_getint(settings, name, &value);
        hash.add(value);
    }
    return hash.value;
}

bool renderMusicPiece(CachedMusic& out, const MusicPiece& piece, int32_t cue, fluid_settings_t* settings,
                      fluid_sfont_t* font, const std::atomic<bool>* cancelled) {
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth) return false;
    unsetEveryProgram(synth);  // the piece selects its own presets; no default is read for nothing
    if (fluid_synth_add_sfont(synth, font) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        return false;
    }
    Sequencer sequencer;
    sequencerStart(sequencer, synth, piece, cue, 0);
    // One buffer per rendering thread, big enough for the largest chunk; left and right are
    // written into it interleaved (offsets 0 and 1, stride 2).
    static thread_local float chunkFrames[2 * kRenderChunk];
    const int64_t total = out.music.totalFrames;
    int64_t now = 0;
    bool written = true;
    while (written && now < total) {
        // Checked once per chunk, so at most one more chunk is written after a cancel.
        if (cancelled && cancelled->load(std::memory_order_relaxed)) {
            written = false;
            break;
        }
        sequencerProcess(sequencer, synth, now);
        int64_t chunk = std::min(total - now, kRenderChunk);
        const int64_t due = sequencerNextDue(sequencer);
        // Example: now 1000, next event due at 1010 gives a 10-frame chunk. The floor of 1 keeps
        // the loop moving; a stopped sequencer reports the largest int64, which leaves the chunk
        // as it was.
        if (due - now < chunk) chunk = std::max<int64_t>(due - now, 1);
        fluid_synth_write_float(synth, int(chunk), chunkFrames, 0, 2, chunkFrames, 1, 2);
        written = appendCachedFrames(out, chunkFrames, chunk);
        now += chunk;
    }
    // The font is only borrowed: it is taken out of the synth before the synth is deleted.
    fluid_synth_remove_sfont(synth, font);
    delete_fluid_synth(synth);
    return written;
}
