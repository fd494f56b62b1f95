// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/music_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// The terminating zero is part of the 16 bytes, and memcmp compares all 16.
constexpr char kMagic[16] = "pimbleroo-pcm-1";
constexpr size_t kPage = 4096;

// The first page: what the file holds, and the checksum of everything after it.
struct Header {
    char magic[16];
    uint64_t key;
    int64_t totalFrames;
    int64_t exactFrames;
    uint32_t checksum;
    uint32_t unused;
};

// For example, 5000 bytes round up to 8192.
size_t roundUp(size_t bytes) { return (bytes + kPage - 1) / kPage * kPage; }

size_t exactBytes(const RenderedMusic& music) { return size_t(music.exactFrames) * 2 * sizeof(float); }

// The file layout is a header page, then the float frames padded to a page boundary, then the
// int16 frames. For example, 1000 exact frames take 8000 bytes, padded to 8192, so the int16 part
// starts at 12288.
size_t repeatedOffset(const RenderedMusic& music) { return kPage + roundUp(exactBytes(music)); }

// The int16 part is not padded. For example, 500 more frames add 2000 bytes, for 14288 in total.
size_t fileBytes(const RenderedMusic& music) {
    return repeatedOffset(music) + size_t(music.totalFrames - music.exactFrames) * 2 * sizeof(int16_t);
}

// Maps the whole file read-only and shared, and points the two frame arrays into it. Frames later
// written through pwrite on the same file are seen through these pointers.
bool mapFile(CachedMusic& cached) {
    cached.mapBytes = fileBytes(cached.music);
    void* map = mmap(nullptr, cached.mapBytes, PROT_READ, MAP_SHARED, cached.fd, 0);
    if (map == MAP_FAILED) return false;
    cached.map = static_cast<uint8_t*>(map);
    cached.music.exact = reinterpret_cast<const float*>(cached.map + kPage);
    cached.music.repeated = reinterpret_cast<const int16_t*>(cached.map + repeatedOffset(cached.music));
    return true;
}

// Writes at a fixed offset and keeps going after short writes and EINTR. A write of zero bytes
// counts as a failure, so the loop cannot spin.
bool writeAll(int fd, const void* bytes, size_t count, off_t at) {
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
        const ssize_t written = pwrite(fd, from, count, at);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        from += written;
        count -= size_t(written);
        at += written;
    }
    return true;
}

// The checksum of the frames' bytes as they lie in the file, read through a small buffer, so
// checking a file costs no memory (and leaves it in the page cache for playing).
bool checksumOfFile(int fd, const RenderedMusic& music, uint32_t* out) {
    uint32_t sum = uint32_t(crc32(0, nullptr, 0));
    std::vector<uint8_t> buffer(1 << 16);
    const auto add = [&](off_t at, size_t count) {
        while (count > 0) {
            const ssize_t got = pread(fd, buffer.data(), std::min(count, buffer.size()), at);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            sum = uint32_t(crc32(sum, buffer.data(), uInt(got)));
            at += got;
            count -= size_t(got);
        }
        return true;
    };
    // Reads the float region, then the int16 region, skipping the header and the padding, which is
    // the same order appendCachedFrames feeds its running checksum.
    if (!add(off_t(kPage), exactBytes(music))) return false;
    if (!add(off_t(repeatedOffset(music)), fileBytes(music) - repeatedOffset(music))) return false;
    *out = sum;
    return true;
}

}  // namespace

namespace {

// Ours only: KEY.pcm, or KEY.pcm.XXXXXX while it is written.
bool isCacheFileName(const std::string& name, bool* underWay) {
    // Accepts 16 lower-case hex digits followed by ".pcm". Exactly 20 characters is a finished
    // file; 27 characters with a '.' after ".pcm" is a temporary name (".pcm" plus ".XXXXXX").
    if (name.size() < 20 || name.find_first_not_of("0123456789abcdef") != 16 || name.compare(16, 4, ".pcm") != 0)
        return false;
    *underWay = name.size() == 27 && name[20] == '.';
    return name.size() == 20 || *underWay;
}

}  // namespace

// Deletes finished cache files whose key is not in `keys`, and temporary files left for more than
// ten minutes. Other names, and anything that is not a regular file (lstat does not follow
// symlinks), are left alone.
void pruneMusicCache(const std::string& dir, const std::vector<uint64_t>& keys) {
    DIR* listing = opendir(dir.c_str());
    if (!listing) return;
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        bool underWay = false;
        if (!isCacheFileName(name, &underWay)) continue;
        const std::string path = dir + "/" + name;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (underWay) {
            // A younger temporary file may still be being written, so only one untouched for ten
            // minutes is removed.
            if (now - info.st_mtime > 10 * 60) unlink(path.c_str());
            continue;
        }
        // Compares whole paths built the same way as the file names, so only the exact KEY.pcm of
        // a listed key survives.
        const bool current =
            std::any_of(keys.begin(), keys.end(), [&](uint64_t key) { return cachedMusicPath(dir, key) == path; });
        if (!current) unlink(path.c_str());
    }
    closedir(listing);
}

// The key is zero-padded to 16 hex digits, which is the form isCacheFileName accepts.
std::string cachedMusicPath(const std::string& dir, uint64_t key) {
    char name[32];
    std::snprintf(name, sizeof name, "%016" PRIx64 ".pcm", key);
    return dir + "/" + name;
}

// Accepts the file only if it is a regular file of exactly the planned size and its header matches
// the key and both frame counts, then maps it. The checksum is only kept here: verifyCachedMusic
// checks it, and is what marks the frames ready.
bool openCachedMusic(CachedMusic& out, const std::string& path, uint64_t key, const MusicTimes& times) {
    planRenderedMusic(out.music, times);
    out.path = path;
    out.key = key;
    // O_NOFOLLOW makes open fail when `path` is a symlink.
    out.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (out.fd < 0) return false;
    struct stat info {};
    Header header{};
    const bool whole =
        fstat(out.fd, &info) == 0 && S_ISREG(info.st_mode) && size_t(info.st_size) == fileBytes(out.music) &&
        pread(out.fd, &header, sizeof header, 0) == ssize_t(sizeof header) &&
        std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.key == key &&
        header.totalFrames == out.music.totalFrames && header.exactFrames == out.music.exactFrames && mapFile(out);
    // Closes whatever the failed checks had opened or mapped.
    if (!whole) {
        closeCachedMusic(out);
        return false;
    }
    out.checksum = header.checksum;
    return true;
}

// Reads every frame back from the file. A mismatch closes the file; a match publishes all frames
// as ready with release ordering.
bool verifyCachedMusic(CachedMusic& cached) {
    uint32_t sum = 0;
    if (!checksumOfFile(cached.fd, cached.music, &sum) || sum != cached.checksum) {
        closeCachedMusic(cached);
        return false;
    }
    cached.music.framesReady.store(cached.music.totalFrames, std::memory_order_release);
    return true;
}

// Starts over under a temporary name, path plus ".XXXXXX". The suffix is copied with its
// terminating zero, so mkostemp gets a C string. A fresh checksum starts here, for
// appendCachedFrames to extend.
bool remakeCachedMusic(CachedMusic& cached) {
    closeCachedMusic(cached);
    cached.checksum = uint32_t(crc32(0, nullptr, 0));
    std::vector<char> name(cached.path.begin(), cached.path.end());
    const char suffix[] = ".XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    cached.fd = mkostemp(name.data(), O_CLOEXEC);
    if (cached.fd < 0) return false;
    cached.tempPath = name.data();
    // The whole file's room first: a disk without it fails here, before any frame is played.
    if (posix_fallocate(cached.fd, 0, off_t(fileBytes(cached.music))) != 0 || !mapFile(cached)) {
        closeCachedMusic(cached);
        return false;
    }
    return true;
}

// The path and key are set before remakeCachedMusic, because it builds the temporary name from the
// path and finishCachedMusic writes the key.
bool createCachedMusic(CachedMusic& out, const std::string& path, uint64_t key, const MusicTimes& times) {
    planRenderedMusic(out.music, times);
    out.path = path;
    out.key = key;
    return remakeCachedMusic(out);
}

// Writes the next frames at framesReady: frames before exactFrames as floats, later ones converted
// to int16, with anything past totalFrames dropped. For example, with exactFrames 1000,
// framesReady 990 and count 30, 10 frames go to byte 4096 + 990*8 and 20 to the start of the int16
// part.
bool appendCachedFrames(CachedMusic& cached, const float* stereo, int64_t count) {
    RenderedMusic& music = cached.music;
    const int64_t at = music.framesReady.load(std::memory_order_relaxed);
    count = std::min(count, music.totalFrames - at);
    const int64_t exact = std::clamp<int64_t>(music.exactFrames - at, 0, count);
    if (exact > 0) {
        const size_t bytes = size_t(exact) * 2 * sizeof(float);
        if (!writeAll(cached.fd, stereo, bytes, off_t(kPage + size_t(at) * 2 * sizeof(float)))) return false;
        cached.checksum = uint32_t(crc32(cached.checksum, reinterpret_cast<const Bytef*>(stereo), uInt(bytes)));
    }
    if (count > exact) {
        std::vector<int16_t> samples(size_t(count - exact) * 2);
        // The int16 frames start `exact` frames into the caller's buffer, that is 2 * exact
        // floats.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = toRepeatedSample(stereo[2 * exact + int64_t(i)]);
        const size_t bytes = samples.size() * sizeof(int16_t);
        const off_t to = off_t(repeatedOffset(music) + size_t(at + exact - music.exactFrames) * 2 * sizeof(int16_t));
        if (!writeAll(cached.fd, samples.data(), bytes, to)) return false;
        // The pages of floats end rounded up to a page: the checksum reads the file's order.
        cached.checksum = uint32_t(crc32(cached.checksum, reinterpret_cast<const Bytef*>(samples.data()), uInt(bytes)));
    }
    // Published only after both writes, with release ordering, so a reader of the mapping that
    // sees the new count also sees the frames.
    music.framesReady.store(at + count, std::memory_order_release);
    return true;
}

// Works only once every frame is written. The header goes in last, then the data is synced, then
// the file is renamed to its final name, so the final name always holds a complete file. After a
// failure the temporary name remains for closeCachedMusic or pruning to remove.
bool finishCachedMusic(CachedMusic& cached) {
    const RenderedMusic& music = cached.music;
    if (music.framesReady.load(std::memory_order_relaxed) != music.totalFrames) return false;
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.key = cached.key;
    header.totalFrames = music.totalFrames;
    header.exactFrames = music.exactFrames;
    header.checksum = cached.checksum;
    if (!writeAll(cached.fd, &header, sizeof header, 0) || fdatasync(cached.fd) != 0 ||
        rename(cached.tempPath.c_str(), cached.path.c_str()) != 0)
        return false;
    // Cleared so that closeCachedMusic does not unlink the file just renamed into place.
    cached.tempPath.clear();
    return true;
}

// Can be called more than once. It deletes the file only while it still has its temporary name.
void closeCachedMusic(CachedMusic& cached) {
    if (cached.map) munmap(cached.map, cached.mapBytes);
    cached.map = nullptr;
    cached.music.exact = nullptr;
    cached.music.repeated = nullptr;
    if (cached.fd >= 0) close(cached.fd);
    cached.fd = -1;
    if (!cached.tempPath.empty()) unlink(cached.tempPath.c_str());
    cached.tempPath.clear();
}

// Drops the mapped pages; later reads fetch them from the file again.
void forgetCachedPages(const CachedMusic& cached) {
    if (cached.map) madvise(cached.map, cached.mapBytes, MADV_DONTNEED);
}
