// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Rendered music kept in a file of its own, one a piece, named by a key of everything the
// frames depend on. The file is mapped and played from where it lies, so the frames cost the
// page cache, not the game's memory: pages already played are let go again and again.
// A file is written beside its final name and renamed into place once whole and synced; its
// space is taken before the first frame is written, so a full disk shows before any music
// plays from it. A file whose size, key or checksum does not match is never played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/rendered_music.h"

struct CachedMusic {
    RenderedMusic music;
    std::string path;      // the final name
    std::string tempPath;  // while it is written: the file under way
    int fd = -1;
    uint8_t* map = nullptr;
    size_t mapBytes = 0;
    uint64_t key = 0;
    uint32_t checksum = 0;  // of the frames written so far
};

// Removes from `dir` the files of other keys (an older font, program or piece) and files left
// under way by a game that died more than ten minutes ago; those of `keys` stay.
void pruneMusicCache(const std::string& dir, const std::vector<uint64_t>& keys);
// The file of `key` in `dir`.
std::string cachedMusicPath(const std::string& dir, uint64_t key);
// Maps a file of this key laid out for these times, if its size and header say so; no frame is
// ready before verifyCachedMusic has read it all.
bool openCachedMusic(CachedMusic& out, const std::string& path, uint64_t key, const MusicTimes& times);
// Reads an opened file through: when its checksum matches, every frame is ready. False for a
// damaged file (closed then).
bool verifyCachedMusic(CachedMusic& cached);
// Makes the file under way with room for every frame, and maps it; no frame ready yet.
// False (nothing left behind) when it cannot be made or the disk has no room for it.
bool createCachedMusic(CachedMusic& out, const std::string& path, uint64_t key, const MusicTimes& times);
// The same again for a file opened before (its layout as it was planned).
bool remakeCachedMusic(CachedMusic& cached);
// Writes the next `count` frames and makes them ready to play. False on a write that failed.
bool appendCachedFrames(CachedMusic& cached, const float* stereo, int64_t count);
// Once every frame is written: the header, a sync, and the file renamed into its place.
bool finishCachedMusic(CachedMusic& cached);
// Unmaps and closes; a file still under way is removed.
void closeCachedMusic(CachedMusic& cached);
// Lets go of the pages mapped so far (the page cache keeps them; a read maps them again).
void forgetCachedPages(const CachedMusic& cached);
