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
    // False for a recording cut short (the game was killed, crashed or lost its power): it
    // holds the passes up to its last complete piece, and no end to compare with.
    bool complete = true;
};

// Format 3 writes the passes in pieces, each sealed with a checksum as it is written, so a
// recording cut short keeps all of its pieces but the last; format 2 files (whole ones) are
// still read.
constexpr uint32_t kRecordingFormat = 3;
// A piece is written out at least this often, in the recorded clock's milliseconds (also a
// pass that does not read the clock counts its interval, so this bounds the time of play a
// piece holds from above), and after at most this many passes.
constexpr uint64_t kPieceMilliseconds = 10000;
constexpr size_t kPassesPerPiece = 4096;
// A recording file that asks for more than this is refused rather than read.
constexpr size_t kMaxRecordingBytes = 64u << 20;
constexpr size_t kMaxRecordedPasses = 16u << 20;  // some 40 hours of play

// Writes a recording as it is made: the start, then each pass, then the end. The start goes
// to the file at once; passes are encoded and written a piece at a time (see
// kPieceMilliseconds), so a pass costs no system call and a killed game loses only its last
// seconds. Without a file the bytes stay in memory.
class RecordingWriter {
  public:
    RecordingWriter() = default;
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Creates the file (never over an existing one) and holds its lock while it is open, which
    // tells other instances that the recording is under way; false when it cannot.
    bool openFile(const std::string& path);
    const std::string& path() const { return path_; }

    void begin(uint64_t seed, const std::string& recordedBy, const std::vector<uint8_t>& startState);
    void add(const RecordedPass& pass);
    // Writes the end; false when any write to the file failed. The file stays open (and
    // locked) until the writer goes, so it can be renamed while still ours.
    bool finish(uint64_t finalDigest, int32_t finalScore);
    // Lets the file and its lock go: the recording is no longer under way (pruning counts it).
    void closeFile();

    size_t passCount() const { return passCount_; }
    // The game's own time over the passes added so far.
    uint64_t playedMs() const { return playedMs_; }
    // The whole recording when there is no file.
    const std::string& bytes() const { return out_; }

  private:
    void emit(uint8_t byte);
    void emitVarint(uint64_t value);
    void emitFixed(uint64_t value, int bytes);
    void emitChecksum();
    void emitPiece(uint8_t tag);
    void put(uint8_t byte) { body_.push_back(static_cast<char>(byte)); }
    void putVarint(uint64_t value);
    void encodePending();
    void writeOut();

    int fd_ = -1;
    bool failed_ = false;
    std::string path_;
    std::string out_;
    uint64_t checksum_ = 1469598103934665603ULL;
    size_t passCount_ = 0;
    uint64_t playedMs_ = 0;
    std::vector<RecordedPass> pending_;  // the passes of the piece under way
    uint64_t pendingMs_ = 0;             // and their intervals
    std::string body_;                   // a piece being encoded
    uint32_t flags_ = 0;
    uint32_t interval_ = 0;
};

std::string encodeRecording(const Recording& recording);
// False with a short reason (no file name) when the bytes are not a sound recording. A
// recording cut short is sound up to its last complete piece: true, with `complete` false.
bool decodeRecording(const std::string& bytes, Recording& out, std::string& error);
// Whether the bytes begin as a recording of ours does.
bool hasRecordingMagic(const std::string& bytes);

// How a replay ended, as the game's and the simulator's exit status.
namespace ReplayStatus {
constexpr int Match = 0;       // the final state is the recorded one (or the player ended it)
constexpr int Mismatch = 1;    // it is not
constexpr int Unreadable = 2;  // no recording to play
constexpr int CutShort = 3;    // played as far as it goes: nothing to compare with
}  // namespace ReplayStatus

// The line that tells a recording cut short was played as far as it goes.
std::string cutShortReplayLine(size_t passes, uint64_t playedMilliseconds);

bool saveRecording(const Recording& recording, const std::string& path);
// Read like every data file (a FIFO, a device or a directory is never waited for nor read);
// false with a one-line reason that names the file.
bool loadRecording(const std::string& path, Recording& out, std::string& error);
