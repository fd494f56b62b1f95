// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Any bytes as "settings.txt": every setting read is within its line's range (the defaults for
// a file over the size cap), what the text gives is what the file gives, and the settings
// written back read back the same, in a file of exactly the lines the writer makes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/settings_file.h"
#include "tests/fuzz/fuzz_directory.h"

namespace {

bool same(const Settings& a, const Settings& b) {
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingSpec& spec = kSettingTable[i];
        if (spec.writeValue) {
            if (spec.writeValue(a) != spec.writeValue(b)) return false;
        } else if (spec.getText) {
            if (spec.getText(a) != spec.getText(b)) return false;
        } else if (spec.get && spec.get(a) != spec.get(b)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDirectory directory("pimble-fuzz-settings", kSettingsFile);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(kSettingsFile, std::ios::binary | std::ios::trunc).write(text.data(), long(size));
    const Settings read = readSettings(kSettingsFile);
    for (int i = 0; i < kSettingCount; ++i) {
        if (kSettingTable[i].getText || !kSettingTable[i].get) continue;  // texts, and lines of key names
        const int value = kSettingTable[i].get(read);
        if (value < kSettingTable[i].low || value > kSettingTable[i].high) std::abort();
    }
    if (!same(read, size <= 4096 ? parseSettings(text) : Settings{})) std::abort();
    if (!writeSettings(kSettingsFile, read)) std::abort();
    std::ifstream in(kSettingsFile, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    if (written != formatSettings(read) || !same(readSettings(kSettingsFile), read)) std::abort();
    return 0;
}
