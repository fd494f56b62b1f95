// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Crafted files in the game's directory, one row per way a file can hurt: each is handed to
// the loader the game uses for its kind, in a child process bounded in time, so a crash or a
// hang shows as that row's outcome instead of taking the test down. The table is printed.
#include <SDL_image.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_recordings.h"
#include "app/game_window.h"
#include "app/settings_file.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "game/game_recorder.h"
#include "game/initial_state.h"
#include "game/recording.h"
#include "game/state_snapshot.h"
#include "render/graphics_device.h"
#include "rules/high_score.h"
#include "sound/effect_file.h"
#include "sound/midi_file.h"
#include "sound/sequencer.h"
#include "sound/sound_engine.h"
#include "tests/support/scratch_dir.h"

namespace {

// These settings differ from the scale 2 that the fixtures write. A target that reads scale 3
// therefore shows that writeSettings reached it.
Settings fullscreenAtScale3() {
    Settings settings;
    settings.scale = 3;
    settings.fullscreen = true;
    return settings;
}

using Bytes = std::vector<uint8_t>;

// Little-endian writers for RIFF fields: 0x1234 goes out as 0x34, 0x12.
void put16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void put32(Bytes& b, uint32_t v) {
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}
// Big-endian, the byte order of MIDI and PNG lengths.
void putBig32(Bytes& b, uint32_t v) {
    b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}
// Copies exactly four characters, so the text must be a four-byte tag.
void putText(Bytes& b, const char* text) { b.insert(b.end(), text, text + 4); }

// A WAV file: format tag 1 (integer PCM) or 3 (float), `dataBytes` zero bytes of data.
Bytes wav(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataBytes) {
    Bytes b;
    putText(b, "RIFF");
    // The RIFF size counts everything after this field: 4 for WAVE, 8 + 16 for the fmt chunk, and
    // 8 + dataBytes for the data chunk. With 40000 bytes of data the size is 40036.
    put32(b, 4 + 8 + 16 + 8 + dataBytes);
    putText(b, "WAVE");
    putText(b, "fmt ");
    put32(b, 16);
    put16(b, formatTag);
    put16(b, channels);
    put32(b, rate);
    // Byte rate and block align are derived from the other fields: 22050 Hz mono 16-bit gives
    // 44100 bytes a second and 2 bytes a frame. The block align sits at byte 32 and the data
    // length at byte 40, where rows patch them.
    put32(b, rate * channels * bits / 8);
    put16(b, uint16_t(channels * bits / 8));
    put16(b, bits);
    putText(b, "data");
    put32(b, dataBytes);
    b.resize(b.size() + dataBytes, 0);
    return b;
}

// A format 0 MIDI file of one track holding `events` (delta times included), division 96.
Bytes midi(const Bytes& events, uint16_t division = 96) {
    Bytes b;
    putText(b, "MThd");
    putBig32(b, 6);
    // Format 0 and one track, then the division in ticks per quarter note.
    b.insert(b.end(), {0, 0, 0, 1, uint8_t(division >> 8), uint8_t(division)});
    putText(b, "MTrk");
    // The track length includes the four end-of-track bytes appended below.
    putBig32(b, uint32_t(events.size() + 4));
    b.insert(b.end(), events.begin(), events.end());
    // Delta 0, then the meta event 2F with length 0: the end-of-track event.
    b.insert(b.end(), {0x00, 0xFF, 0x2F, 0x00});
    return b;
}

// A Set Tempo meta event at delta 0. It stores microseconds per quarter in three big-endian bytes,
// so only the low 24 bits of `microseconds` are kept.
void tempo(Bytes& b, uint32_t microseconds) {
    b.insert(b.end(),
             {0x00, 0xFF, 0x51, 0x03, uint8_t(microseconds >> 16), uint8_t(microseconds >> 8), uint8_t(microseconds)});
}

// A PNG of the signature, the header chunk and the end chunk only: small at any claimed size.
Bytes pngHeaderOnly(uint32_t width, uint32_t height) {
    // The PNG signature, followed by the 13-byte IHDR chunk.
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putBig32(b, 13);
    putText(b, "IHDR");
    putBig32(b, width);
    putBig32(b, height);
    // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace all 0.
    b.insert(b.end(), {8, 6, 0, 0, 0});
    putBig32(b, 0);  // a wrong CRC: nothing may read this far
    putBig32(b, 0);
    putText(b, "IEND");
    putBig32(b, 0xAE426082);
    return b;
}

// The temporary stream is flushed and closed at the end of the statement, before the row's loader
// opens the path.
void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

// Makes a real, decodable PNG through SDL_image, for rows where the loader has to read actual
// pixels.
void writeRealPng(const std::string& path, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, 0xFF336699);
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
}

// The loader's reason begins with the path, so only the text after the first colon and space is
// kept, and outcomes do not depend on the scratch directory's name. An accepted file counts stereo
// pairs: 8820 samples are 4410 frames.
std::string effectOutcome(const std::string& path) {
    std::vector<float> samples;
    std::string why;
    if (!loadEffectFile(path, samples, &why)) return "refused: " + why.substr(why.find(": ") + 2);
    return "loaded " + std::to_string(samples.size() / 2) + " frames";
}

// Here the last colon and space is used, or the whole reason when there is none. An accepted file
// is built into a piece, and its loop length is the loop's sample span over kOutputRate.
std::string musicOutcome(const std::string& path) {
    MidiFile file;
    std::string why;
    if (!readMidiFile(path, file, &why))
        return "refused: " + why.substr(why.rfind(": ") == std::string::npos ? 0 : why.rfind(": ") + 2);
    const MusicPiece piece = buildMusicPiece(file, kCueTable[1]);
    const double loopSeconds = (piece.loopEndSample - piece.loopStartSample) / kOutputRate;
    char text[128];
    std::snprintf(text, sizeof text, "loaded %zu events, loop %.1f s", file.events.size(), loopSeconds);
    return text;
}

// loadWindowIcon returns null for any icon it will not use, which reads as skipped. Otherwise the
// outcome is the icon's size, and the surface is freed here.
std::string iconOutcome(const std::string& path) {
    SDL_Surface* icon = loadWindowIcon(path.c_str());
    if (!icon) return "skipped";
    std::string outcome = "used " + std::to_string(icon->w) + " x " + std::to_string(icon->h);
    SDL_FreeSurface(icon);
    return outcome;
}

std::string atlasOutcome(const std::string& path) {
    SDL_Surface* atlas = loadAtlasPixels(path.c_str());
    if (!atlas) return "refused";
    SDL_FreeSurface(atlas);
    return "loaded";
}

// Drops everything up to the first colon and space, which in these messages is the path. A message
// without one is kept whole.
std::string afterPath(const std::string& why) {
    const size_t colon = why.find(": ");
    return colon == std::string::npos ? why : why.substr(colon + 2);
}

// readSettings reports trouble through `why` and still returns settings. A non-empty reason
// therefore means the defaults were used.
std::string settingsOutcome(const std::string& path) {
    std::string why;
    const Settings settings = readSettings(path, &why);
    if (!why.empty()) return "defaults: " + afterPath(why);
    return "read: scale " + std::to_string(settings.scale);
}

// What --replay makes of the file, in the game and in the simulator alike.
std::string recordingOutcome(const std::string& path) {
    Recording recording;
    std::string error;
    if (!loadRecording(path, recording, error)) return "refused: " + afterPath(error);
    // A file that is cut short still loads: complete is false, and only the passes recovered are
    // counted.
    return std::string(recording.complete ? "whole, " : "cut short, ") + std::to_string(recording.passes.size()) +
           " passes";
}

// A recording of 30 s of play at 10 ms a pass: three pieces, then the end.
std::string thirtySecondRecording() {
    // The global game state and the platform hooks are reset first, so every call encodes the same
    // start state. 3000 passes of 10 ms each make the 30 s.
    game = GameState{};
    resetPlatform();
    initGameState();
    Recording recording;
    recording.recordedBy = "crafted";
    recording.startState = encodeStartState(game);
    recording.passes.assign(3000, RecordedPass{PassBits::Active | PassBits::KeyboardRead, 10});
    return encodeRecording(recording);
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Returns the whole file as bytes. A missing or unreadable file gives an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Root reads and writes whatever the permissions say: a row about them runs as nobody, in a
// directory with the permissions `mode`.
bool dropRoot(const ScratchDir& d, mode_t mode) {
    // The directory mode is set first, while still the owner. A process that is not root keeps its
    // ids and returns true.
    chmod(d.path().c_str(), mode);
    if (geteuid() != 0) return true;
    // The order is groups, then group, then user, because once setuid gives up root the other two
    // calls would be refused.
    return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
}

// Twenty-one recordings of ours newer than `name` in `dir`: pruning keeps the newest twenty
// (and the best), so `name` goes when it counts as a recording of ours.
std::string pruneOutcome(const ScratchDir& d, const std::string& name) {
    // Writes twenty-one finished recordings with stems one second apart, all later than the names
    // the rows give. Each recording is begun and finished with no passes.
    for (int g = 0; g < 21; ++g) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "2026-02-01_10-00-%02d", g);
        RecordingWriter writer;
        // A recording that cannot be opened ends the row as no recording, not as a misleading
        // prune result.
        if (!writer.openFile(d.file(finishedRecordingName(stem, 10 + g)))) return "no recording";
        writer.begin(1, "crafted", {});
        writer.finish(0, 0);
    }
    pruneRecordings(d.path());
    struct stat info {};
    // lstat judges a link by the link itself, so a link counts as left even when its target is
    // gone.
    return lstat(d.file(name).c_str(), &info) == 0 ? "left" : "removed";
}

// Another instance of the game, in a process of its own, writing `name` now.
struct OtherInstance {
    // pid stays -1 when the child could not start or could not open its file. release is the write
    // end the child waits on.
    pid_t pid = -1;
    int release = -1;
    explicit OtherInstance(const std::string& path) {
        int ready[2], hold[2];
        // The ready pipe tells the parent that the child's writer is open. The hold pipe keeps the
        // child mid-recording until the parent closes its end.
        if (pipe(ready) != 0 || pipe(hold) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(ready[0]);
            close(hold[1]);
            RecordingWriter writer;
            const bool open = writer.openFile(path);
            if (open) writer.begin(1, "other instance", {});
            char byte = open ? 1 : 0;
            // The child reports whether it opened the file, then blocks until the hold pipe's
            // write end closes and read returns. _exit skips the writer's destructor and any
            // teardown in the forked copy, so the .part stays as a game left unfinished.
            if (write(ready[1], &byte, 1) != 1 || read(hold[0], &byte, 1) < 0) _exit(1);
            _exit(0);
        }
        close(ready[1]);
        close(hold[0]);
        char byte = 0;
        // The parent blocks until the child holds its file, so pruning never runs before the other
        // instance is writing.
        if (read(ready[0], &byte, 1) != 1 || byte != 1) pid = -1;
        close(ready[0]);
        release = hold[1];
    }
    // Closing release ends the child's read and lets it exit, and waitpid reaps it. The
    // crashed-game row relies on this to leave a .part whose writer is already gone.
    ~OtherInstance() {
        if (release >= 0) close(release);
        if (pid > 0) waitpid(pid, nullptr, 0);
    }
};

// `expected` is matched as a prefix, so rows whose reason ends in varying text give only its
// start.
struct Row {
    const char* name;
    std::function<std::string(const ScratchDir&)> run;  // makes its fixture, returns the outcome
    const char* expected;                               // the outcome starts with this
};

// Runs one row in a child process. The outcome comes back through a pipe; a child that is
// still running after `seconds` is killed and the row reads "hung".
std::string runBounded(const Row& row, const ScratchDir& dir, int seconds, double& milliseconds) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const auto started = std::chrono::steady_clock::now();
    // The child runs the row in its own copy of the test process. Its chdir, dropped privileges
    // and changes to the global game state therefore never reach the next row.
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string outcome = row.run(dir);
        // _exit leaves the child without running gtest's teardown in the copy.
        if (write(fds[1], outcome.data(), outcome.size()) < 0) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    std::string outcome;
    bool hung = false;
    while (true) {
        const auto elapsed = std::chrono::steady_clock::now() - started;
        // The budget is counted from before the fork, so each poll waits only for what is left:
        // with 20 s allowed and 3.5 s gone, it waits 16500 ms.
        const int left = seconds * 1000 - int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
        if (left <= 0) {
            hung = true;
            break;
        }
        pollfd wait{fds[0], POLLIN, 0};
        // A poll that times out or is interrupted loops back, and the next pass finds out whether
        // the budget is spent.
        if (poll(&wait, 1, left) <= 0) continue;
        char buffer[256];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        // read returns 0 once every write end is closed, normally when the child exits, and the
        // whole outcome is then in hand.
        if (got <= 0) break;
        outcome.append(buffer, size_t(got));
    }
    close(fds[0]);
    // Only a hung child is killed. Either way waitpid reaps it, so no zombie outlives the row.
    if (hung) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // The time includes killing and reaping, so a hung row reports a little over its budget.
    milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (hung) return "hung";
    // A child ended by a signal reports the signal instead of any partial outcome. A hung child is
    // reported as hung first, so the SIGKILL above never shows as a crash.
    if (WIFSIGNALED(status)) return "crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
    return outcome;
}

std::vector<Row> rows() {
    return {
        {"1 Hz WAV, 40 KB of data",
         [](const ScratchDir& d) {
             // 20000 samples at 1 Hz are 20000 s of sound, which would be 882 million frames at
             // 44100 Hz.
             writeBytes(d.file("w.wav"), wav(1, 1, 1, 16, 40000));
             return effectOutcome(d.file("w.wav"));
         },
         "refused: sample rate 1 Hz"},
        {"WAV of 60 s",
         [](const ScratchDir& d) {
             // 8-bit mono at 8000 Hz is 8000 bytes a second, so 480000 bytes last 60 s.
             writeBytes(d.file("w.wav"), wav(1, 1, 8000, 8, 8000 * 60));
             return effectOutcome(d.file("w.wav"));
         },
         "refused: longer than 30 s"},
        {"WAV with 9 channels",
         [](const ScratchDir& d) {
             // 100 frames of nine 16-bit channels, 18 bytes a frame.
             writeBytes(d.file("w.wav"), wav(1, 9, 44100, 16, 9 * 2 * 100));
             return effectOutcome(d.file("w.wav"));
         },
         "refused"},
        {"empty data chunk, 16-bit",
         [](const ScratchDir& d) {
             writeBytes(d.file("w.wav"), wav(1, 2, 44100, 16, 0));
             return effectOutcome(d.file("w.wav"));
         },
         "refused"},
        {"empty data chunk, float",
         [](const ScratchDir& d) {
             writeBytes(d.file("w.wav"), wav(3, 2, 44100, 32, 0));
             return effectOutcome(d.file("w.wav"));
         },
         "refused"},
        {"data chunk shorter than one frame (4 bytes of 4-channel 16-bit, block align 2)",
         [](const ScratchDir& d) {
             // Four 16-bit channels need 8 bytes a frame, so 4 bytes are half a frame.
             Bytes b = wav(1, 4, 44100, 16, 4);
             b[32] = 2, b[33] = 0;  // the block align: SDL then reads the 4 bytes as sound data
             writeBytes(d.file("w.wav"), b);
             return effectOutcome(d.file("w.wav"));
         },
         "refused: no sound data"},
        {"two frames at 175 kHz (no whole frame left at the output rate)",
         [](const ScratchDir& d) {
             // Two mono frames at 175172 Hz come to 2 × 44100 / 175172, about 0.5 of a frame, at
             // the output rate.
             writeBytes(d.file("w.wav"), wav(1, 1, 175172, 16, 4));
             return effectOutcome(d.file("w.wav"));
         },
         "refused: no sound data"},
        {"WAV whose data chunk claims 4 GB",
         [](const ScratchDir& d) {
             Bytes b = wav(1, 2, 44100, 16, 400);
             // Bytes 40 to 43, read little-endian, give a length of 0xFEFFFF00, near 4 GB, while
             // only 400 bytes follow.
             b[40] = 0x00, b[41] = 0xFF, b[42] = 0xFF, b[43] = 0xFE;  // the data chunk's length
             writeBytes(d.file("w.wav"), b);
             return effectOutcome(d.file("w.wav"));
         },
         "refused: a chunk runs past the end of the file"},
        {"WAV in a compressed format (MS ADPCM)",
         [](const ScratchDir& d) {
             // Format tag 2 with 4 bits a sample, its header fields filled in the same way as for
             // PCM.
             writeBytes(d.file("w.wav"), wav(2, 1, 22050, 4, 2048));
             return effectOutcome(d.file("w.wav"));
         },
         "refused: format 2"},
        {"0.1 s of 16-bit at 22050 Hz (control)",
         [](const ScratchDir& d) {
             // 2205 samples at 22050 Hz are 0.1 s, which is 4410 frames at the 44.1 kHz output
             // rate, twice the count in the file.
             writeBytes(d.file("w.wav"), wav(1, 1, 22050, 16, 2205 * 2));
             return effectOutcome(d.file("w.wav"));
         },
         "loaded 4410 frames"},
        {"0.1 s of float stereo (control)",
         [](const ScratchDir& d) {
             // 4410 stereo float frames of 8 bytes each, already at the output rate.
             writeBytes(d.file("w.wav"), wav(3, 2, 44100, 32, 4410 * 8));
             return effectOutcome(d.file("w.wav"));
         },
         "loaded 4410 frames"},
        {"WAV that is a FIFO",
         [](const ScratchDir& d) {
             // No one writes to this FIFO, so a blocking open for reading would wait forever, and
             // runBounded would report that as hung.
             mkfifo(d.file("w.wav").c_str(), 0644);
             return effectOutcome(d.file("w.wav"));
         },
         "refused: not a regular file"},
        {"music that links to /dev/zero",
         [](const ScratchDir& d) {
             // The link points at a character device whose reads never run out of bytes.
             symlink("/dev/zero", d.file("m.mid").c_str());
             return musicOutcome(d.file("m.mid"));
         },
         "refused: not a regular file"},
        {"music that is a FIFO",
         [](const ScratchDir& d) {
             mkfifo(d.file("m.mid").c_str(), 0644);
             return musicOutcome(d.file("m.mid"));
         },
         "refused: not a regular file"},
        {"music of 2 MiB",
         [](const ScratchDir& d) {
             // 2 MiB of zero bytes as track data, plus the header and end of track.
             Bytes events(2u << 20, 0);
             writeBytes(d.file("m.mid"), midi(events));
             return musicOutcome(d.file("m.mid"));
         },
         "refused: too large"},
        {"90,000 tempo changes among 90,000 notes",
         [](const ScratchDir& d) {
             // Each note used to walk the tempo map from its end: quadratic, 14 s for this file.
             Bytes events;
             for (int i = 0; i < 90000; ++i) {
                 // The tempo alternates between 400000 and 500000 microseconds a quarter.
                 tempo(events, 400000 + i % 2 * 100000);
                 events[events.size() - 7] = 1;  // one tick apart
                 // Each pass adds a note-on at delta 0, with velocity 100 on even i and 0 (a
                 // note-off) on odd i. 90000 tempo events plus 90000 note events give the 180000
                 // expected.
                 events.insert(events.end(), {0x00, 0x90, 60, uint8_t(i % 2 ? 0 : 100)});
             }
             writeBytes(d.file("m.mid"), midi(events));
             return musicOutcome(d.file("m.mid"));
         },
         "loaded 180000 events"},
        {"250,000 notes",
         [](const ScratchDir& d) {
             // One full note-on, then events in running status (delta, key, velocity) that reuse
             // its 0x90 status byte: 250001 events in all.
             Bytes events = {0x00, 0x90, 60, 100};
             for (int i = 0; i < 250000; ++i) events.insert(events.end(), {0x00, 60, uint8_t(i % 2 ? 100 : 0)});
             writeBytes(d.file("m.mid"), midi(events));
             return musicOutcome(d.file("m.mid"));
         },
         "refused: too many events"},
        {"tempo of 1 us per quarter",
         [](const ScratchDir& d) {
             Bytes events;
             // The tempo is one microsecond a quarter. An 80-quarter loop in 4.8 s is 60 ms a
             // quarter, so the outcome shows the tempo raised to that floor.
             tempo(events, 1);
             // A note-on at delta 0, then a note-off 0x60 = 96 ticks later, one quarter at
             // division 96. With the tempo that makes three events.
             events.insert(events.end(), {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0});
             writeBytes(d.file("m.mid"), midi(events));
             // The stage loop is 80 quarters: at the fastest tempo allowed, 4.8 s.
             return musicOutcome(d.file("m.mid"));
         },
         "loaded 3 events, loop 4.8 s"},
        {"a note in the far future",
         [](const ScratchDir& d) {
             // 50,000 empty text events 2^28 - 1 ticks apart at the slowest tempo, one tick a
             // quarter: about 10^19 samples ahead, past what a 64-bit sample count holds.
             Bytes events;
             // 0xFFFFFF microseconds, about 16.8 s a quarter, the largest value three bytes can
             // hold.
             tempo(events, 0xFFFFFF);
             // Each event is a delta of 0x0FFFFFFF ticks in four variable-length bytes, followed
             // by an empty text meta event (FF 01 00).
             for (int i = 0; i < 50000; ++i) events.insert(events.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00});
             events.insert(events.end(), {0x00, 0x90, 60, 100});
             writeBytes(d.file("m.mid"), midi(events, 1));
             MidiFile file;
             if (!readMidiFile(d.file("m.mid"), file)) return std::string("refused");
             const MusicPiece piece = buildMusicPiece(file, kCueTable[0]);
             fluid_set_log_function(FLUID_WARN, nullptr, nullptr);  // no font: every channel would complain
             fluid_settings_t* settings = new_fluid_settings();
             fluid_synth_t* synth = new_fluid_synth(settings);
             Sequencer seq;
             // The sequencer is started on the piece and run for 1000 samples. sequencerNextDue
             // then gives the note's due sample, and INT64_MAX is reported as never due.
             sequencerStart(seq, synth, piece, 0, 0);
             sequencerProcess(seq, synth, 1000);
             const int64_t due = sequencerNextDue(seq);
             delete_fluid_synth(synth);
             delete_fluid_settings(settings);
             return due == INT64_MAX ? std::string("loaded; the note is never due") : "due at " + std::to_string(due);
         },
         "loaded; the note is never due"},
        {"sound font that is a FIFO",
         [](const ScratchDir& d) {
             mkfifo(d.file("font.sf2").c_str(), 0644);
             std::string why;
             // The sound data comes from PIMBLE_RUN_DIR, so the font is the only crafted file.
             SoundEngine* engine = createSoundEngine(d.file("font.sf2").c_str(), PIMBLE_RUN_DIR, &why);
             if (engine) destroySoundEngine(engine);
             return engine ? std::string("loaded") : "refused: " + why;
         },
         "refused: no usable sound font"},
        {"high.dat that is a FIFO",
         [](const ScratchDir& d) {
             mkfifo(d.file("high.dat").c_str(), 0644);
             // The relative name high.dat below resolves in the scratch directory. The chdir stays
             // in the child.
             if (chdir(d.path().c_str()) != 0) return std::string("no directory");
             game.highScore = 0;
             loadHighScore();
             // Saving a score afterwards shows whether saving replaces the FIFO with a file or
             // leaves it alone.
             game.highScore = 123;
             saveHighScore();
             struct stat info {};
             lstat("high.dat", &info);
             return std::string("no score; ") + (S_ISFIFO(info.st_mode) ? "left as it is" : "replaced");
         },
         "no score; left as it is"},
        {"settings.txt that is a FIFO",
         [](const ScratchDir& d) {
             mkfifo(d.file("settings.txt").c_str(), 0644);
             return settingsOutcome(d.file("settings.txt"));
         },
         "defaults: not a regular file (a FIFO)"},
        {"settings.txt that links to /dev/zero",
         [](const ScratchDir& d) {
             symlink("/dev/zero", d.file("settings.txt").c_str());
             return settingsOutcome(d.file("settings.txt"));
         },
         "defaults: not a regular file (a device)"},
        {"settings.txt that is a directory",
         [](const ScratchDir& d) {
             mkdir(d.file("settings.txt").c_str(), 0755);
             return settingsOutcome(d.file("settings.txt"));
         },
         "defaults: not a regular file (a directory)"},
        {"settings.txt of 1 MiB",
         [](const ScratchDir& d) {
             // A valid first line followed by 1 MiB of blank lines, so only the file's size sets
             // it apart from the control row.
             writeText(d.file("settings.txt"), "scale 2\n" + std::string(1u << 20, '\n'));
             return settingsOutcome(d.file("settings.txt"));
         },
         "defaults: too large"},
        {"settings.txt that may not be read",
         [](const ScratchDir& d) {
             writeText(d.file("settings.txt"), "scale 2\n");
             // The file gets mode 0. dropRoot then runs the read as an unprivileged user, because
             // root would read the file regardless of its mode.
             chmod(d.file("settings.txt").c_str(), 0);
             if (!dropRoot(d, 0755)) return std::string("cannot drop root");
             return settingsOutcome(d.file("settings.txt"));
         },
         "defaults: not readable"},
        {"settings.txt (control)",
         [](const ScratchDir& d) {
             writeText(d.file("settings.txt"), "scale 2\nfullscreen 0\n");
             return settingsOutcome(d.file("settings.txt"));
         },
         "read: scale 2"},
        {"settings.txt that is a link, written",
         [](const ScratchDir& d) {
             // The link's target lies in a subdirectory. The outcome records whether the write
             // went through to the target and whether the link itself was kept.
             mkdir(d.file("kept").c_str(), 0755);
             writeText(d.file("kept/settings.txt"), "scale 2\n");
             symlink("kept/settings.txt", d.file("settings.txt").c_str());
             const bool written = writeSettings(d.file("settings.txt"), fullscreenAtScale3());
             struct stat info {};
             lstat(d.file("settings.txt").c_str(), &info);
             return std::string(written ? "written; " : "not written; ") +
                    (S_ISLNK(info.st_mode) ? "still a link; " : "replaced by a file; ") + "its target reads " +
                    settingsOutcome(d.file("kept/settings.txt"));
         },
         "written; still a link; its target reads read: scale 3"},
        {"settings.txt marked read-only, written",
         [](const ScratchDir& d) {
             writeText(d.file("settings.txt"), "scale 2\n");
             // In a writable directory, renaming a new file over a 0444 file would still succeed.
             // The row therefore checks both the result and the file's text.
             chmod(d.file("settings.txt").c_str(), 0444);
             const bool written = writeSettings(d.file("settings.txt"), fullscreenAtScale3());
             return std::string(written ? "written" : "not written") +
                    (fileText(d.file("settings.txt")) == "scale 2\n" ? "; left untouched" : "; changed");
         },
         "not written; left untouched"},
        {"recording that is a FIFO",
         [](const ScratchDir& d) {
             mkfifo(d.file("r.pimrec").c_str(), 0644);
             return recordingOutcome(d.file("r.pimrec"));
         },
         "refused: not a regular file (a FIFO)"},
        {"recording /dev/zero", [](const ScratchDir&) { return recordingOutcome("/dev/zero"); },
         "refused: not a regular file (a device)"},
        {"recording that is a directory", [](const ScratchDir& d) { return recordingOutcome(d.path()); },
         "refused: not a regular file (a directory)"},
        {"recording that is empty",
         [](const ScratchDir& d) {
             writeText(d.file("r.pimrec"), "");
             return recordingOutcome(d.file("r.pimrec"));
         },
         "refused: the file is empty"},
        {"recording of 65 MiB",
         [](const ScratchDir& d) {
             writeText(d.file("r.pimrec"), thirtySecondRecording());
             // truncate extends a real recording with zeros to 65 MiB. The row reads no room if
             // the file system refuses.
             if (truncate(d.file("r.pimrec").c_str(), 65 << 20) != 0) return std::string("no room");
             return recordingOutcome(d.file("r.pimrec"));
         },
         "refused: too large"},
        {"recording that may not be read",
         [](const ScratchDir& d) {
             writeText(d.file("r.pimrec"), thirtySecondRecording());
             chmod(d.file("r.pimrec").c_str(), 0);
             if (!dropRoot(d, 0755)) return std::string("cannot drop root");
             return recordingOutcome(d.file("r.pimrec"));
         },
         "refused: not readable"},
        {"recording of 30 s (control)",
         [](const ScratchDir& d) {
             writeText(d.file("r.pimrec"), thirtySecondRecording());
             return recordingOutcome(d.file("r.pimrec"));
         },
         "whole, 3000 passes"},
        {"recording cut inside its third piece",
         [](const ScratchDir& d) {
             const std::string whole = thirtySecondRecording();
             // The 25 bytes cut from the end fall inside the third of the three pieces, so the
             // first two pieces, 2000 passes, survive.
             writeText(d.file("r.pimrec"), whole.substr(0, whole.size() - 25));
             return recordingOutcome(d.file("r.pimrec"));
         },
         "cut short, 2000 passes"},
        {"recording whose last writes a power cut lost (zeros)",
         [](const ScratchDir& d) {
             std::string bytes = thirtySecondRecording();
             // The last 25 bytes are zeroed and 4096 zero bytes appended: the file grew, but its
             // last data is gone.
             std::fill(bytes.end() - 25, bytes.end(), '\0');
             writeText(d.file("r.pimrec"), bytes + std::string(4096, '\0'));
             return recordingOutcome(d.file("r.pimrec"));
         },
         "cut short, 2000 passes"},
        {"recording of format 2 by an earlier version",
         [](const ScratchDir&) {
             return recordingOutcome(std::string(PIMBLE_SOURCE_DIR) + "/tests/logic/data/format2.pimrec");
         },
         "whole, 2311 passes"},
        {"replays/ in a directory that may not be written",
         [](const ScratchDir& d) {
             // Mode 0555 on the scratch directory stops replays/ from being made in it, and the
             // row runs as nobody when the test runs as root.
             if (!dropRoot(d, 0555)) return std::string("cannot drop root");
             int told[2];
             if (pipe(told) != 0) return std::string("no pipe");
             // The child's stderr is pointed at a pipe to catch the recorder's message. The test
             // process's own stderr is untouched.
             dup2(told[1], 2);
             GameRecorder recorder("crafted");
             recordGamesInto(recorder, d.file("replays"));
             RecordingWriter writer;
             const bool opened = recorder.openRecording(writer);
             // Closing both write ends lets the read below end after the message instead of
             // blocking. At most 511 bytes of the message are kept.
             close(2);
             close(told[1]);
             char line[512] = {};
             const ssize_t got = read(told[0], line, sizeof line - 1);
             std::string message = got > 0 ? std::string(line, size_t(got)) : "";
             if (!message.empty() && message.back() == '\n') message.pop_back();
             // afterPath is applied twice to drop the message's two leading parts, leaving the
             // system's error text.
             return std::string(opened ? "recorded" : "not recorded: ") + afterPath(afterPath(message));
         },
         "not recorded: Permission denied"},
        {"pruning: a player's 0000-notes-about-my-runs.pimrec",
         [](const ScratchDir& d) {
             // The file has the .pimrec suffix but not the form of a recording's name.
             writeText(d.file("0000-notes-about-my-runs.pimrec"), "my best runs: ...\n");
             return pruneOutcome(d, "0000-notes-about-my-runs.pimrec");
         },
         "left"},
        {"pruning: a text file named as a recording",
         [](const ScratchDir& d) {
             writeText(d.file("2026-01-01_09-00-00_score-5.pimrec"), "not a recording\n");
             return pruneOutcome(d, "2026-01-01_09-00-00_score-5.pimrec");
         },
         "left"},
        {"pruning: a link named as a recording",
         [](const ScratchDir& d) {
             writeText(d.file("elsewhere"), thirtySecondRecording());
             // A link, named as a recording, to a real recording. The row checks both that the
             // link is left and that its target still holds its bytes.
             symlink("elsewhere", d.file("2026-01-01_09-00-00_score-5.pimrec").c_str());
             return pruneOutcome(d, "2026-01-01_09-00-00_score-5.pimrec") + " (" +
                    (fileText(d.file("elsewhere")).empty() ? "target gone" : "target kept") + ")";
         },
         "left (target kept)"},
        {"pruning: the .part of a game another instance plays",
         [](const ScratchDir& d) {
             // The other instance keeps the .part open for writing for as long as pruning runs.
             OtherInstance other(d.file("2026-01-01_09-00-00.pimrec.part"));
             if (other.pid < 0) return std::string("no other instance");
             return pruneOutcome(d, "2026-01-01_09-00-00.pimrec.part");
         },
         "left"},
        {"pruning: an old .part of a crashed game (control)",
         [](const ScratchDir& d) {
             { OtherInstance gone(d.file("2026-01-01_09-00-00.pimrec.part")); }
             // The instance's scope closed before pruning, so its .part is left unfinished with no
             // writer, the way a crashed game leaves it.
             return pruneOutcome(d, "2026-01-01_09-00-00.pimrec.part");
         },
         "removed"},
        {"atlas that is a FIFO",
         [](const ScratchDir& d) {
             mkfifo(d.file("bitmap.png").c_str(), 0644);
             return atlasOutcome(d.file("bitmap.png"));
         },
         "refused"},
        {"atlas of 2048 x 2048",
         [](const ScratchDir& d) {
             // The header-only PNGs claim sizes with no pixels behind them. At 4 bytes a pixel,
             // 2048 x 2048 is 16 MiB and 16384 x 16384 is 1 GiB.
             writeBytes(d.file("bitmap.png"), pngHeaderOnly(2048, 2048));
             return atlasOutcome(d.file("bitmap.png"));
         },
         "refused"},
        {"atlas of 16384 x 16384",
         [](const ScratchDir& d) {
             writeBytes(d.file("bitmap.png"), pngHeaderOnly(16384, 16384));
             return atlasOutcome(d.file("bitmap.png"));
         },
         "refused"},
        {"icon of 48 x 48 (control)",
         [](const ScratchDir& d) {
             // A real 48 x 48 PNG that is decoded and used.
             writeRealPng(d.file("icon.png"), 48, 48);
             return iconOutcome(d.file("icon.png"));
         },
         "used 48 x 48"},
        {"icon of 256 x 256",
         [](const ScratchDir& d) {
             writeRealPng(d.file("icon.png"), 256, 256);
             return iconOutcome(d.file("icon.png"));
         },
         "used 256 x 256"},
        {"icon of 257 x 16",
         [](const ScratchDir& d) {
             // 257 pixels wide is one over the 256 that the row above shows being used, and it is
             // skipped even though it is only 16 high.
             writeRealPng(d.file("icon.png"), 257, 16);
             return iconOutcome(d.file("icon.png"));
         },
         "skipped"},
        {"icon of 2048 x 2048",
         [](const ScratchDir& d) {
             writeBytes(d.file("icon.png"), pngHeaderOnly(2048, 2048));
             return iconOutcome(d.file("icon.png"));
         },
         "skipped"},
        {"icon of 16384 x 16384",
         [](const ScratchDir& d) {
             writeBytes(d.file("icon.png"), pngHeaderOnly(16384, 16384));
             return iconOutcome(d.file("icon.png"));
         },
         "skipped"},
        {"icon that is broken",
         [](const ScratchDir& d) {
             // 32 x 32 is a size the loader can use, so the skip comes from the missing image data
             // and the bad CRC.
             Bytes broken = pngHeaderOnly(32, 32);
             writeBytes(d.file("icon.png"), broken);
             return iconOutcome(d.file("icon.png"));
         },
         "skipped"},
        {"icon that is a FIFO",
         [](const ScratchDir& d) {
             mkfifo(d.file("icon.png").c_str(), 0644);
             return iconOutcome(d.file("icon.png"));
         },
         "skipped"},
    };
}

}  // namespace

// Each row gets a fresh scratch directory and a 20 s budget, and the table is printed row by row
// as it runs.
TEST(CraftedFiles, EachIsRefusedOrUsedWithoutCrashOrHang) {
    std::printf("%-46s | %-40s | %s\n", "file", "outcome", "ms");
    for (const Row& row : rows()) {
        ScratchDir dir("pimble-crafted");
        ASSERT_FALSE(dir.path().empty());
        double milliseconds = 0;
        const std::string outcome = runBounded(row, dir, 20, milliseconds);
        std::printf("%-46s | %-40s | %.0f\n", row.name, outcome.c_str(), milliseconds);
        // rfind(expected, 0) returns 0 only when the outcome starts with the expected text.
        EXPECT_EQ(outcome.rfind(row.expected, 0), 0u) << row.name << ": " << outcome;
    }
}
