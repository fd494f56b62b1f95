// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "game/recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "core/game_state.h"
#include "game/state_snapshot.h"

// The file, all numbers little-endian, "varint" an unsigned LEB128 number:
//   "PIMBLREC", format (2 bytes), seed (8), varint length + text of the maker,
//   varint length + bytes of the start state, then the passes as tokens:
//     0x01 varint        the flags of the passes that follow
//     0x02 varint        their clock interval in milliseconds
//     0x03 varint N      N passes as the last
//     0x04, 0x05         one pass that handled a window message, the window active (0x04) or
//                        not, the flags and interval of the passes around it unchanged
//     0x08 + 7(D+4) + N-1     the interval moves by D (-4..3), then N passes (N = 1..7)
//     0x40 | N-1         N passes as the last (N = 1..64)
//     0x80 + 25a + 5b + c     three passes whose intervals move by a, b, c from the one before
//                        (0: the same, 1: one more, 2: one less, 3: two more, 4: two less)
//     0x00               the end of the passes
//   then the pass count (varint), the final digest (8), the final score (varint),
//   and an FNV-1a checksum (8) of every byte before it.
namespace {

constexpr char kMagic[8] = {'P', 'I', 'M', 'B', 'L', 'R', 'E', 'C'};
constexpr char kOldSimulatorMagic[8] = {'P', 'I', 'M', 'B', 'R', 'E', 'C', '1'};
constexpr size_t kFlushBytes = 16 * 1024;

enum Token : uint8_t {
    End = 0x00,
    SetFlags = 0x01,
    SetInterval = 0x02,
    LongRun = 0x03,
    HandledActive = 0x04,
    HandledInactive = 0x05,
    DeltaRun = 0x08,
    ShortRun = 0x40,
    Triple = 0x80,
};
constexpr int kTripleCodes = 125;
// The interval moves of a triple's steps, by code.
constexpr int kTripleSteps[5] = {0, 1, -1, 2, -2};
constexpr size_t kPassesPerBlock = 16384;

uint64_t fnv(uint64_t value, uint8_t byte) { return (value ^ byte) * 1099511628211ULL; }

class Cursor {
  public:
    explicit Cursor(const std::string& bytes) : bytes_(bytes) {}
    bool more() const { return at_ < bytes_.size(); }
    size_t at() const { return at_; }
    bool byte(uint8_t& out) {
        if (at_ >= bytes_.size()) return false;
        out = static_cast<uint8_t>(bytes_[at_++]);
        return true;
    }
    bool fixed(int count, uint64_t& out) {
        out = 0;
        for (int i = 0; i < count; ++i) {
            uint8_t b;
            if (!byte(b)) return false;
            out |= static_cast<uint64_t>(b) << (8 * i);
        }
        return true;
    }
    // False at the end of the bytes; `overlong` tells a number too long to be one.
    bool varint(uint64_t& out, bool& overlong) {
        out = 0;
        for (int i = 0; i < 10; ++i) {
            uint8_t b;
            if (!byte(b)) return false;
            if (i == 9 && b > 1) break;
            out |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) return true;
        }
        overlong = true;
        return false;
    }
    bool text(size_t length, std::string& out) {
        if (length > bytes_.size() - at_) return false;
        out.assign(bytes_, at_, length);
        at_ += length;
        return true;
    }

  private:
    const std::string& bytes_;
    size_t at_ = 0;
};

}  // namespace

RecordingWriter::~RecordingWriter() {
    if (fd_ >= 0) close(fd_);
}

bool RecordingWriter::openFile(const std::string& path) {
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    path_ = path;
    return true;
}

void RecordingWriter::emit(uint8_t byte) {
    out_.push_back(static_cast<char>(byte));
    checksum_ = fnv(checksum_, byte);
}

void RecordingWriter::emitVarint(uint64_t value) {
    while (value >= 0x80) {
        emit(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    emit(static_cast<uint8_t>(value));
}

void RecordingWriter::emitFixed(uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) emit(static_cast<uint8_t>(value >> (8 * i)));
}

void RecordingWriter::begin(uint64_t seed, const std::string& recordedBy, const std::vector<uint8_t>& startState) {
    for (char c : kMagic) emit(static_cast<uint8_t>(c));
    emitFixed(kRecordingFormat, 2);
    emitFixed(seed, 8);
    emitVarint(recordedBy.size());
    for (char c : recordedBy) emit(static_cast<uint8_t>(c));
    emitVarint(startState.size());
    for (uint8_t b : startState) emit(b);
}

void RecordingWriter::add(const RecordedPass& pass) {
    ++passCount_;
    pending_.push_back(pass);
    if (pending_.size() >= kPassesPerBlock) encodePending();
    if (out_.size() >= kFlushBytes) writeOut(false);
}

// Greedy, over the passes waiting: runs of equal passes, three passes in one byte when each
// interval is within two milliseconds of the one before (the usual jitter of a real clock),
// one byte for a pass that handled a window message (a held key's repeats make many), and
// small moves of the interval folded into a short run.
void RecordingWriter::encodePending() {
    const std::vector<RecordedPass>& a = pending_;
    const size_t n = a.size();
    size_t i = 0;
    auto tripleStep = [](uint32_t from, uint32_t to) {
        const int64_t d = static_cast<int64_t>(to) - from;
        for (int code = 0; code < 5; ++code)
            if (kTripleSteps[code] == d) return code;
        return -1;
    };
    while (i < n) {
        const uint32_t message = a[i].flags & ~PassBits::Active;
        if (message == PassBits::Handled && a[i].intervalMs == interval_) {
            emit((a[i].flags & PassBits::Active) ? HandledActive : HandledInactive);
            ++i;
            continue;
        }
        if (a[i].flags != flags_) {
            emit(SetFlags);
            emitVarint(a[i].flags);
            flags_ = a[i].flags;
        }
        size_t same = 0;
        while (i + same < n && a[i + same].flags == flags_ && a[i + same].intervalMs == interval_) ++same;
        if (same < 3 && i + 3 <= n && a[i + 1].flags == flags_ && a[i + 2].flags == flags_) {
            const int s0 = tripleStep(interval_, a[i].intervalMs);
            const int s1 = tripleStep(a[i].intervalMs, a[i + 1].intervalMs);
            const int s2 = tripleStep(a[i + 1].intervalMs, a[i + 2].intervalMs);
            if (s0 >= 0 && s1 >= 0 && s2 >= 0) {
                emit(static_cast<uint8_t>(Triple + 25 * s0 + 5 * s1 + s2));
                interval_ = a[i + 2].intervalMs;
                i += 3;
                continue;
            }
        }
        if (same > 0) {
            if (same <= 64) {
                emit(static_cast<uint8_t>(ShortRun | (same - 1)));
            } else {
                emit(LongRun);
                emitVarint(same);
            }
            i += same;
            continue;
        }
        const int64_t delta = static_cast<int64_t>(a[i].intervalMs) - interval_;
        interval_ = a[i].intervalMs;
        if (delta >= -4 && delta <= 3) {
            size_t run = 1;
            while (run < 7 && i + run < n && a[i + run].flags == flags_ && a[i + run].intervalMs == interval_) ++run;
            emit(static_cast<uint8_t>(DeltaRun + 7 * (delta + 4) + (run - 1)));
            i += run;
        } else {
            emit(SetInterval);
            emitVarint(interval_);
        }
    }
    pending_.clear();
}

void RecordingWriter::writeOut(bool all) {
    if (fd_ < 0 || (!all && out_.size() < kFlushBytes)) return;
    size_t done = 0;
    while (done < out_.size()) {
        const ssize_t n = write(fd_, out_.data() + done, out_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            break;
        }
        done += static_cast<size_t>(n);
    }
    out_.clear();
}

bool RecordingWriter::finish(uint64_t finalDigest, int32_t finalScore) {
    encodePending();
    emit(End);
    emitVarint(passCount_);
    emitFixed(finalDigest, 8);
    emitVarint(static_cast<uint32_t>(finalScore));
    const uint64_t sum = checksum_;
    emitFixed(sum, 8);
    if (fd_ >= 0) {
        writeOut(true);
        if (close(fd_) != 0) failed_ = true;
        fd_ = -1;
    }
    return !failed_;
}

std::string encodeRecording(const Recording& recording) {
    RecordingWriter writer;
    writer.begin(recording.seed, recording.recordedBy, recording.startState);
    for (const RecordedPass& pass : recording.passes) writer.add(pass);
    writer.finish(recording.finalDigest, recording.finalScore);
    return writer.bytes();
}

bool decodeRecording(const std::string& bytes, Recording& out, std::string& error) {
    out = Recording{};
    Cursor in(bytes);
    if (bytes.empty()) return error = "the file is empty", false;
    if (bytes.size() >= 8 && bytes.compare(0, 8, kOldSimulatorMagic, 8) == 0)
        return error = "made by an older simulator (recording format 1); this version reads format 2 only", false;
    if (bytes.size() < 8 || bytes.compare(0, 8, kMagic, 8) != 0) return error = "not a Pimbleroo recording", false;
    std::string magic;
    in.text(8, magic);
    const char* const cut = "cut short (the recording has no end: the game may have been killed)";
    uint64_t format = 0, length = 0;
    bool overlong = false;
    if (!in.fixed(2, format)) return error = cut, false;
    if (format != kRecordingFormat)
        return error = "recording format " + std::to_string(format) + ", but this version reads format " +
                       std::to_string(kRecordingFormat),
               false;
    if (!in.fixed(8, out.seed) || !in.varint(length, overlong)) return error = overlong ? "garbled header" : cut, false;
    if (length > 200) return error = "garbled header", false;
    if (!in.text(length, out.recordedBy)) return error = cut, false;
    if (!in.varint(length, overlong)) return error = overlong ? "garbled header" : cut, false;
    std::string state;
    if (length > 1 << 16) return error = "garbled header", false;
    if (!in.text(length, state)) return error = cut, false;
    out.startState.assign(state.begin(), state.end());

    uint32_t flags = 0;
    uint32_t interval = 0;
    auto garbled = [&](const char* what) {
        error = std::string("garbled passes (") + what + " at byte " + std::to_string(in.at()) + ")";
        return false;
    };
    auto addPasses = [&](uint64_t n) {
        if (n > kMaxRecordedPasses - out.passes.size()) return false;
        out.passes.insert(out.passes.end(), n, RecordedPass{flags, interval});
        return true;
    };
    auto moveInterval = [&](int delta) {
        const int64_t moved = static_cast<int64_t>(interval) + delta;
        if (moved < 0 || moved > 0xFFFFFFFFLL) return false;
        interval = static_cast<uint32_t>(moved);
        return true;
    };
    for (;;) {
        uint8_t token;
        uint64_t value = 0;
        if (!in.byte(token)) return error = cut, false;
        if (token == End) break;
        if (token == SetFlags || token == SetInterval || token == LongRun) {
            if (!in.varint(value, overlong)) return overlong ? garbled("an overlong number") : (error = cut, false);
            if (token == SetFlags) {
                if (value > PassBits::All || (value & PassBits::MessageMask) == 3 ||
                    (value & PassBits::JoystickMask) == PassBits::JoystickMask)
                    return garbled("unknown pass flags");
                flags = static_cast<uint32_t>(value);
            } else if (token == SetInterval) {
                if (value > 0xFFFFFFFFu) return garbled("an interval out of range");
                interval = static_cast<uint32_t>(value);
            } else if (value == 0 || !addPasses(value)) {
                return garbled("a bad run length");
            }
        } else if (token == HandledActive || token == HandledInactive) {
            if (out.passes.size() >= kMaxRecordedPasses) return garbled("too many passes");
            const uint32_t active = token == HandledActive ? PassBits::Active : 0;
            out.passes.push_back({PassBits::Handled | active, interval});
        } else if (token >= DeltaRun && token < DeltaRun + 56) {
            const int code = token - DeltaRun;
            if (!moveInterval(code / 7 - 4)) return garbled("an interval out of range");
            if (!addPasses(code % 7 + 1)) return garbled("too many passes");
        } else if (token >= ShortRun && token < Triple) {
            if (!addPasses((token & 0x3F) + 1)) return garbled("too many passes");
        } else if (token >= Triple && token < Triple + kTripleCodes) {
            for (int code = token - Triple, div = 25; div >= 1; code %= div, div /= 5) {
                if (!moveInterval(kTripleSteps[code / div])) return garbled("an interval out of range");
                if (!addPasses(1)) return garbled("too many passes");
            }
        } else {
            return garbled("an unknown token");
        }
    }
    uint64_t count = 0, digest = 0, score = 0, sum = 0;
    if (!in.varint(count, overlong)) return error = overlong ? "garbled end" : cut, false;
    if (!in.fixed(8, digest) || !in.varint(score, overlong)) return error = overlong ? "garbled end" : cut, false;
    const size_t summed = in.at();
    if (!in.fixed(8, sum)) return error = cut, false;
    if (in.more()) return error = "damaged (bytes after the end of the recording)", false;
    uint64_t expected = 1469598103934665603ULL;
    for (size_t i = 0; i < summed; ++i) expected = fnv(expected, static_cast<uint8_t>(bytes[i]));
    if (sum != expected) return error = "damaged (its checksum does not match)", false;
    if (count != out.passes.size()) return error = "damaged (its pass count does not match)", false;
    if (score > 65535) return error = "damaged (final score out of range)", false;
    out.finalDigest = digest;
    out.finalScore = static_cast<int32_t>(score);
    GameState scratch{};
    return decodeStartState(out.startState, scratch, error);
}

bool saveRecording(const Recording& recording, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = encodeRecording(recording);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

bool loadRecording(const std::string& path, Recording& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the recording (" + std::strerror(errno) + ")";
        return false;
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size < 0) {
        error = path + ": cannot read the recording (not a regular file)";
        return false;
    }
    if (static_cast<uint64_t>(size) > kMaxRecordingBytes) {
        error = path + ": too large to be a recording";
        return false;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!file.read(bytes.data(), size)) {
        error = path + ": cannot read the recording";
        return false;
    }
    std::string why;
    if (!decodeRecording(bytes, out, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}
