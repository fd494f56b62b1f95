// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A recorded stretch of the main loop: the game state it began from and, pass by pass,
// everything the loop read from outside, so that playing it back gives the same game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/key_codes.h"

// What one pass read from outside the game, in one word.
namespace PassBits {
constexpr uint32_t MessageMask = 0x3;  // the message step: 0 none (a frame pass), 1 handled, 2 quit
constexpr uint32_t Handled = 0x1;
constexpr uint32_t Quit = 0x2;
constexpr uint32_t Active = 1u << 2;        // the window was active after the message step
constexpr uint32_t KeyboardRead = 1u << 3;  // the keyboard could be read
constexpr int KeyShift = 4;                 // five bits: the set of logical keys down
constexpr uint32_t KeyMask = uint32_t{kAllKeys} << KeyShift;
static_assert(LogicalKey::Count == 5, "the key bits end where the joystick's begin");
constexpr uint32_t keyFlag(int logicalKey) { return uint32_t{keyBit(logicalKey)} << KeyShift; }
constexpr int JoystickShift = 9;  // two bits: 0 no joystick, 1 the read failed, 2 read
constexpr uint32_t JoystickMask = 3u << JoystickShift;
constexpr uint32_t StickLeft = 1u << 11;  // the axes as far as the game tells them apart
constexpr uint32_t StickRight = 1u << 12;
constexpr uint32_t StickUp = 1u << 13;
constexpr uint32_t StickDown = 1u << 14;
constexpr uint32_t StickButton = 1u << 15;
constexpr uint32_t All = 0xFFFF;
}  // namespace PassBits

struct RecordedPass {
    uint32_t flags = 0;
    // How far the clock moved when the pass read it; passes that do not read it repeat the
    // interval before them, which keeps runs of equal passes long.
    uint32_t intervalMs = 0;
    bool operator==(const RecordedPass& o) const { return flags == o.flags && intervalMs == o.intervalMs; }
};

struct Recording {
    uint64_t seed = 0;                // the random generator's state when the recording began
    std::string recordedBy;           // the program and version that made it
    std::vector<uint8_t> startState;  // the game state at the start of the first pass
    std::vector<RecordedPass> passes;
    uint64_t finalDigest = 0;  // the state digest after the last pass
    int32_t finalScore = 0;
};

constexpr uint32_t kRecordingFormat = 2;
// A recording file that asks for more than this is refused rather than read.
constexpr size_t kMaxRecordingBytes = 64u << 20;
constexpr size_t kMaxRecordedPasses = 16u << 20;  // some 40 hours of play

// Writes a recording as it is made: the start, then each pass, then the end. Passes are
// encoded a block at a time and bytes handed to the file in blocks, so a pass costs no
// system call; without a file the bytes stay in memory.
class RecordingWriter {
  public:
    RecordingWriter() = default;
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Creates the file (never over an existing one); false when it cannot.
    bool openFile(const std::string& path);
    const std::string& path() const { return path_; }

    void begin(uint64_t seed, const std::string& recordedBy, const std::vector<uint8_t>& startState);
    void add(const RecordedPass& pass);
    // Writes the end; false when any write to the file failed.
    bool finish(uint64_t finalDigest, int32_t finalScore);

    size_t passCount() const { return passCount_; }
    // The whole recording when there is no file.
    const std::string& bytes() const { return out_; }

  private:
    void emit(uint8_t byte);
    void emitVarint(uint64_t value);
    void emitFixed(uint64_t value, int bytes);
    void encodePending();
    void writeOut(bool all);

    int fd_ = -1;
    bool failed_ = false;
    std::string path_;
    std::string out_;
    uint64_t checksum_ = 1469598103934665603ULL;
    size_t passCount_ = 0;
    std::vector<RecordedPass> pending_;  // encoded a block at a time
    uint32_t flags_ = 0;
    uint32_t interval_ = 0;
};

std::string encodeRecording(const Recording& recording);
// False with a short reason (no file name) when the bytes are not a whole, sound recording.
bool decodeRecording(const std::string& bytes, Recording& out, std::string& error);

bool saveRecording(const Recording& recording, const std::string& path);
// False with a one-line reason that names the file.
bool loadRecording(const std::string& path, Recording& out, std::string& error);
