// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Reading the files of the game's directory safely: whatever a user or a broken install put
// there (a FIFO, a device, a link to /dev/zero, a file of gigabytes) can neither block the
// game nor make it read without end. Every loader reads its bytes through here, once, and
// parses them from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Size caps by kind of file: far above anything the game ships, far below harm.
constexpr size_t kAtlasFileCap = 16u << 20;
constexpr size_t kIconFileCap = 1u << 20;
constexpr size_t kHelpFileCap = 8u << 20;
constexpr size_t kMusicFileCap = 1u << 20;
constexpr size_t kEffectFileCap = 8u << 20;
constexpr size_t kSoundFontFileCap = size_t(1) << 30;

// Opens `path` for reading without ever blocking (O_NONBLOCK, cleared again once open), follows
// links, and keeps it only when it is a regular file of at most `cap` bytes. The descriptor
// (close-on-exec, blocking again) or -1 with the reason in `why`, "path: reason", the reason
// saying what the file is: "not a regular file (a FIFO)" (a device, a directory, a socket),
// "too large (...)", "not readable (...)", or the system's word; `size` gets the file's size.
int openDataFile(const std::string& path, size_t cap, size_t& size, std::string* why = nullptr);

// The whole file through openDataFile. False (with the reason) for anything else, also for a
// file that changed size while it was read.
bool readDataFile(const std::string& path, size_t cap, std::vector<uint8_t>& bytes, std::string* why = nullptr);

// The first `count` bytes at most of a regular file of any size (fewer when it is shorter).
bool readDataFileHead(const std::string& path, size_t count, std::vector<uint8_t>& bytes, std::string* why = nullptr);
