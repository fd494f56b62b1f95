// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "game/recording.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "core/data_file.h"
#include "core/game_state.h"
#include "game/state_snapshot.h"

// The file, all numbers little-endian, "varint" an unsigned LEB128 number, "checksum" the
// FNV-1a hash (8 bytes) of every byte of the file before it:
//   "PIMBLREC", format (2 bytes), seed (8), varint length + text of the maker,
//   varint length + bytes of the start state, checksum;
//   then pieces, each a tag, a varint length and that many bytes of body, then a checksum:
//     'P'  passes: tokens, the flags and interval of one piece carried into the next
//     'E'  the end: the pass count (varint), the final digest (8), the final score (varint)
//   and nothing after the end. The tokens:
//     0x01 varint        the flags of the passes that follow
//     0x02 varint        their clock interval in milliseconds
//     0x03 varint N      N passes as the last
//     0x04, 0x05         one pass that handled a window message, the window active (0x04) or
//                        not, the flags and interval of the passes around it unchanged
//     0x08 + 7(D+4) + N-1     the interval moves by D (-4..3), then N passes (N = 1..7)
//     0x40 | N-1         N passes as the last (N = 1..64)
//     0x80 + 25a + 5b + c     three passes whose intervals move by a, b, c from the one before
//                        (0: the same, 1: one more, 2: one less, 3: two more, 4: two less)
// Format 2, read still: the same header without its checksum, the tokens, 0x00, then the
// pass count, the final digest, the final score and one checksum; it tells nothing when cut.
namespace {

constexpr char kMagic[8] = {'P', 'I', 'M', 'B', 'L', 'R', 'E', 'C'};
constexpr char kOldSimulatorMagic[8] = {'P', 'I', 'M', 'B', 'R', 'E', 'C', '1'};
constexpr uint32_t kWholeOnlyFormat = 2;
constexpr uint64_t kFnvStart = 1469598103934665603ULL;

enum Token : uint8_t {
    End = 0x00,  // format 2 only
    SetFlags = 0x01,
    SetInterval = 0x02,
    LongRun = 0x03,
    HandledActive = 0x04,
    HandledInactive = 0x05,
    DeltaRun = 0x08,
    ShortRun = 0x40,
    Triple = 0x80,
};
enum PieceTag : uint8_t { PassesPiece = 'P', EndPiece = 'E' };
constexpr int kTripleCodes = 125;
// The interval moves of a triple's steps, by code.
constexpr int kTripleSteps[5] = {0, 1, -1, 2, -2};

uint64_t fnv(uint64_t value, uint8_t byte) { return (value ^ byte) * 1099511628211ULL; }

uint64_t fnvOf(const std::string& bytes, size_t from, size_t to, uint64_t value) {
    for (size_t i = from; i < to; ++i) value = fnv(value, static_cast<uint8_t>(bytes[i]));
    return value;
}

class Cursor {
  public:
    explicit Cursor(const std::string& bytes) : bytes_(bytes), limit_(bytes.size()) {}
    bool more() const { return at_ < limit_; }
    size_t at() const { return at_; }
    // Reading stops at `limit` (a piece's end) as it would at the end of the bytes.
    void limit(size_t limit) { limit_ = std::min(limit, bytes_.size()); }
    void seek(size_t at) { at_ = std::min(at, limit_); }
    bool byte(uint8_t& out) {
        if (at_ >= limit_) return false;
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
        if (length > limit_ - at_) return false;
        out.assign(bytes_, at_, length);
        at_ += length;
        return true;
    }

  private:
    const std::string& bytes_;
    size_t limit_;
    size_t at_ = 0;
};

}  // namespace

RecordingWriter::~RecordingWriter() { closeFile(); }

void RecordingWriter::closeFile() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

bool RecordingWriter::openFile(const std::string& path) {
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    // Held until the file is closed, also when the game is killed: pruning in another
    // instance passes over a recording that is locked.
    flock(fd_, LOCK_EX | LOCK_NB);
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

void RecordingWriter::emitChecksum() { emitFixed(checksum_, 8); }

void RecordingWriter::putVarint(uint64_t value) {
    while (value >= 0x80) {
        put(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    put(static_cast<uint8_t>(value));
}

// The body in body_ becomes a sealed piece, handed to the file at once.
void RecordingWriter::emitPiece(uint8_t tag) {
    emit(tag);
    emitVarint(body_.size());
    out_ += body_;
    for (char c : body_) checksum_ = fnv(checksum_, static_cast<uint8_t>(c));
    emitChecksum();
    body_.clear();
    writeOut();
}

void RecordingWriter::begin(uint64_t seed, const std::string& recordedBy, const std::vector<uint8_t>& startState) {
    for (char c : kMagic) emit(static_cast<uint8_t>(c));
    emitFixed(kRecordingFormat, 2);
    emitFixed(seed, 8);
    emitVarint(recordedBy.size());
    for (char c : recordedBy) emit(static_cast<uint8_t>(c));
    emitVarint(startState.size());
    for (uint8_t b : startState) emit(b);
    emitChecksum();
    // At once: a game killed in its first seconds still leaves a recording of ours.
    writeOut();
}

void RecordingWriter::add(const RecordedPass& pass) {
    ++passCount_;
    playedMs_ += pass.intervalMs;
    pending_.push_back(pass);
    pendingMs_ += pass.intervalMs;
    if (pendingMs_ >= kPieceMilliseconds || pending_.size() >= kPassesPerPiece) {
        encodePending();
        emitPiece(PassesPiece);
    }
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
            put((a[i].flags & PassBits::Active) ? HandledActive : HandledInactive);
            ++i;
            continue;
        }
        if (a[i].flags != flags_) {
            put(SetFlags);
            putVarint(a[i].flags);
            flags_ = a[i].flags;
        }
        size_t same = 0;
        while (i + same < n && a[i + same].flags == flags_ && a[i + same].intervalMs == interval_) ++same;
        if (same < 3 && i + 3 <= n && a[i + 1].flags == flags_ && a[i + 2].flags == flags_) {
            const int s0 = tripleStep(interval_, a[i].intervalMs);
            const int s1 = tripleStep(a[i].intervalMs, a[i + 1].intervalMs);
            const int s2 = tripleStep(a[i + 1].intervalMs, a[i + 2].intervalMs);
            if (s0 >= 0 && s1 >= 0 && s2 >= 0) {
                put(static_cast<uint8_t>(Triple + 25 * s0 + 5 * s1 + s2));
                interval_ = a[i + 2].intervalMs;
                i += 3;
                continue;
            }
        }
        if (same > 0) {
            if (same <= 64) {
                put(static_cast<uint8_t>(ShortRun | (same - 1)));
            } else {
                put(LongRun);
                putVarint(same);
            }
            i += same;
            continue;
        }
        const int64_t delta = static_cast<int64_t>(a[i].intervalMs) - interval_;
        interval_ = a[i].intervalMs;
        if (delta >= -4 && delta <= 3) {
            size_t run = 1;
            while (run < 7 && i + run < n && a[i + run].flags == flags_ && a[i + run].intervalMs == interval_) ++run;
            put(static_cast<uint8_t>(DeltaRun + 7 * (delta + 4) + (run - 1)));
            i += run;
        } else {
            put(SetInterval);
            putVarint(interval_);
        }
    }
    pending_.clear();
    pendingMs_ = 0;
}

void RecordingWriter::writeOut() {
    if (fd_ < 0) return;  // no file: the bytes stay in memory
    size_t done = 0;
    while (done < out_.size() && !failed_) {
        const ssize_t n = write(fd_, out_.data() + done, out_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) failed_ = true;
        else done += static_cast<size_t>(n);
    }
    out_.clear();
}

bool RecordingWriter::finish(uint64_t finalDigest, int32_t finalScore) {
    if (!pending_.empty()) {
        encodePending();
        emitPiece(PassesPiece);
    }
    putVarint(passCount_);
    for (int i = 0; i < 8; ++i) put(static_cast<uint8_t>(finalDigest >> (8 * i)));
    putVarint(static_cast<uint32_t>(finalScore));
    emitPiece(EndPiece);
    return !failed_;
}

std::string encodeRecording(const Recording& recording) {
    RecordingWriter writer;
    writer.begin(recording.seed, recording.recordedBy, recording.startState);
    for (const RecordedPass& pass : recording.passes) writer.add(pass);
    writer.finish(recording.finalDigest, recording.finalScore);
    return writer.bytes();
}

namespace {

// The tokens of the passes, from where `in` stands to its limit (a piece of format 3) or to
// the end token (format 2, `untilEnd`). Empty when sound, else the reason.
std::string decodeTokens(Cursor& in, bool untilEnd, uint32_t& flags, uint32_t& interval,
                         std::vector<RecordedPass>& passes) {
    bool overlong = false;
    auto garbled = [&](const char* what) {
        return std::string("garbled passes (") + what + " at byte " + std::to_string(in.at()) + ")";
    };
    auto addPasses = [&](uint64_t n) {
        if (n > kMaxRecordedPasses - passes.size()) return false;
        passes.insert(passes.end(), n, RecordedPass{flags, interval});
        return true;
    };
    auto moveInterval = [&](int delta) {
        const int64_t moved = static_cast<int64_t>(interval) + delta;
        if (moved < 0 || moved > 0xFFFFFFFFLL) return false;
        interval = static_cast<uint32_t>(moved);
        return true;
    };
    const std::string cut = "cut short";
    for (;;) {
        uint8_t token;
        uint64_t value = 0;
        if (!in.byte(token)) return untilEnd ? cut : "";
        if (token == End) {
            if (untilEnd) return "";
            return garbled("an unknown token");
        }
        if (token == SetFlags || token == SetInterval || token == LongRun) {
            if (!in.varint(value, overlong)) return overlong || !untilEnd ? garbled("an overlong number") : cut;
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
            if (passes.size() >= kMaxRecordedPasses) return garbled("too many passes");
            const uint32_t active = token == HandledActive ? PassBits::Active : 0;
            passes.push_back({PassBits::Handled | active, interval});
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
}

struct EndFields {
    uint64_t count = 0, digest = 0, score = 0;
};

// Empty when the end's fields could be read, else the reason.
std::string readEnd(Cursor& in, EndFields& end) {
    bool overlong = false;
    if (in.varint(end.count, overlong) && in.fixed(8, end.digest) && in.varint(end.score, overlong)) return "";
    return overlong ? "garbled end" : "cut short";
}

bool acceptEnd(const EndFields& end, Recording& out, std::string& error) {
    if (end.count != out.passes.size()) return error = "damaged (its pass count does not match)", false;
    if (end.score > 65535) return error = "damaged (final score out of range)", false;
    out.finalDigest = end.digest;
    out.finalScore = static_cast<int32_t>(end.score);
    return true;
}

uint64_t fixedAt(const std::string& bytes, size_t at) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

bool onlyZerosFrom(const std::string& bytes, size_t at) {
    for (size_t i = at; i < bytes.size(); ++i)
        if (bytes[i] != 0) return false;
    return true;
}

// Format 2: one stream of tokens and one checksum at the end; cut short, it holds nothing.
bool decodeWholeOnly(const std::string& bytes, Cursor& in, Recording& out, std::string& error) {
    const char* const cut = "cut short (a recording of format 2 plays only when whole)";
    uint32_t flags = 0, interval = 0;
    std::string why = decodeTokens(in, true, flags, interval, out.passes);
    EndFields end;
    if (why.empty()) why = readEnd(in, end);
    uint64_t sum = 0;
    const size_t summed = in.at();
    if (why.empty() && !in.fixed(8, sum)) why = "cut short";
    if (!why.empty()) return error = why == "cut short" ? cut : why, false;
    if (in.more()) return error = "damaged (bytes after the end of the recording)", false;
    if (sum != fnvOf(bytes, 0, summed, kFnvStart)) return error = "damaged (its checksum does not match)", false;
    return acceptEnd(end, out, error);
}

// Format 3: the pieces in order. A piece that is not whole ends the recording there when
// nothing but zeros (what a power cut can leave) follows it: the game was cut short, and
// the pieces before it play. A bad piece with more of the recording after it is damage.
bool decodePieces(const std::string& bytes, Cursor& in, Recording& out, std::string& error) {
    const size_t headerEnd = in.at();
    const char* const nothing = "cut short before its first piece: nothing to play";
    if (bytes.size() - headerEnd < 8) return error = nothing, false;
    uint64_t sum = fnvOf(bytes, 0, headerEnd, kFnvStart);
    if (fixedAt(bytes, headerEnd) != sum)
        return error = onlyZerosFrom(bytes, headerEnd + 8) ? nothing : "damaged (its checksum does not match)", false;
    sum = fnvOf(bytes, headerEnd, headerEnd + 8, sum);
    in.seek(headerEnd + 8);
    uint32_t flags = 0, interval = 0;
    for (;;) {
        const size_t start = in.at();
        if (onlyZerosFrom(bytes, start)) return out.complete = false, true;
        uint8_t tag = 0;
        uint64_t length = 0;
        bool overlong = false;
        in.byte(tag);
        if (tag != PassesPiece && tag != EndPiece)
            return error = "garbled (an unknown piece at byte " + std::to_string(start) + ")", false;
        if (!in.varint(length, overlong)) {
            if (overlong) return error = "garbled (a piece of no length at byte " + std::to_string(start) + ")", false;
            return out.complete = false, true;
        }
        const size_t bodyAt = in.at();
        if (length > bytes.size() - bodyAt || bytes.size() - bodyAt - length < 8) return out.complete = false, true;
        const size_t bodyEnd = bodyAt + static_cast<size_t>(length);
        const uint64_t expected = fnvOf(bytes, start, bodyEnd, sum);
        if (fixedAt(bytes, bodyEnd) != expected) {
            if (onlyZerosFrom(bytes, bodyEnd + 8)) return out.complete = false, true;
            return error = "damaged (its checksum does not match)", false;
        }
        sum = fnvOf(bytes, bodyEnd, bodyEnd + 8, expected);
        in.limit(bodyEnd);
        if (tag == PassesPiece) {
            const std::string why = decodeTokens(in, false, flags, interval, out.passes);
            if (!why.empty()) return error = why, false;
        } else {
            EndFields end;
            if (!readEnd(in, end).empty() || in.more()) return error = "garbled end", false;
            if (bodyEnd + 8 != bytes.size()) return error = "damaged (bytes after the end of the recording)", false;
            return acceptEnd(end, out, error);
        }
        in.limit(bytes.size());
        in.seek(bodyEnd + 8);
    }
}

}  // namespace

bool hasRecordingMagic(const std::string& bytes) { return bytes.size() >= 8 && bytes.compare(0, 8, kMagic, 8) == 0; }

bool decodeRecording(const std::string& bytes, Recording& out, std::string& error) {
    out = Recording{};
    Cursor in(bytes);
    if (bytes.empty()) return error = "the file is empty", false;
    if (bytes.size() >= 8 && bytes.compare(0, 8, kOldSimulatorMagic, 8) == 0)
        return error = "made by an older simulator (recording format 1); this version reads formats 2 and 3", false;
    if (!hasRecordingMagic(bytes)) return error = "not a Pimbleroo recording", false;
    std::string magic;
    in.text(8, magic);
    const char* const cut = "cut short before its first piece: nothing to play";
    uint64_t format = 0, length = 0;
    bool overlong = false;
    if (!in.fixed(2, format)) return error = cut, false;
    if (format != kRecordingFormat && format != kWholeOnlyFormat)
        return error = "recording format " + std::to_string(format) + ", but this version reads formats 2 and 3", false;
    if (!in.fixed(8, out.seed) || !in.varint(length, overlong)) return error = overlong ? "garbled header" : cut, false;
    if (length > 200) return error = "garbled header", false;
    if (!in.text(length, out.recordedBy)) return error = cut, false;
    if (!in.varint(length, overlong)) return error = overlong ? "garbled header" : cut, false;
    std::string state;
    if (length > 1 << 16) return error = "garbled header", false;
    if (!in.text(length, state)) return error = cut, false;
    out.startState.assign(state.begin(), state.end());

    const bool sound =
        format == kWholeOnlyFormat ? decodeWholeOnly(bytes, in, out, error) : decodePieces(bytes, in, out, error);
    if (!sound) return false;
    GameState scratch{};
    return decodeStartState(out.startState, scratch, error);
}

std::string cutShortReplayLine(size_t passes, uint64_t playedMilliseconds) {
    return "cut short; played " + std::to_string(playedMilliseconds / 1000) + " s (" + std::to_string(passes) +
           " passes) up to its last complete piece, with no end to compare";
}

bool saveRecording(const Recording& recording, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = encodeRecording(recording);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

bool loadRecording(const std::string& path, Recording& out, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!readDataFile(path, kMaxRecordingBytes, bytes, &error)) return false;
    std::string why;
    if (!decodeRecording(std::string(bytes.begin(), bytes.end()), out, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}
