// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The remembered settings: what a damaged or strange file gives, and writing it safely.
#include "app/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_window.h"
#include "app/window_title.h"
#include "core/save_failures.h"
#include "tests/support/full_disk.h"
#include "tests/support/scratch_dir.h"

namespace {

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(SettingsFile, FilesGiveTheirSettingsOrTheDefaults) {
    ScratchDir scratch("pimble-settings");
    struct Case {
        const char* name;
        const char* text;
        int scale;
        bool fullscreen;
        const char* soundFont = "";
    };
    const Case cases[] = {
        {"both", "scale 3\nfullscreen 1\n", 3, true},
        {"other order, CRLF, blank lines", "\r\nfullscreen 1\r\n\r\nscale 2\r\n", 2, true},
        {"scale alone", "scale 8\n", 8, false},
        {"fullscreen alone, no newline", "fullscreen 1", 1, true},
        {"empty", "", 1, false},
        // A damaged line costs only its own setting.
        {"scale too big", "scale 9\nfullscreen 1\n", 1, true},
        {"scale zero", "scale 0\n", 1, false},
        {"negative", "fullscreen 1\nscale -2\n", 1, true},
        {"not a number", "scale two\n", 1, false},
        {"trailing junk", "scale 2x\n", 1, false},
        {"fullscreen 2", "scale 2\nfullscreen 2\n", 2, false},
        {"unknown line", "scale 2\nvolume 7\n", 2, false},
        {"said twice: the last good one", "scale 2\nscale 3\nscale 99\n", 3, false},
        {"no value", "scale\n", 1, false},
        {"two spaces", "scale  2\n", 1, false},
        {"binary", std::string("\x00\xff\x13\x37", 4).c_str(), 1, false},
        {"huge number", "scale 99999999999999999999\n", 1, false},
        // The sound font is the rest of its line, spaces and all.
        {"a sound font", "sound_font /opt/My Fonts/GM.sf3\r\nscale 2\n", 2, false, "/opt/My Fonts/GM.sf3"},
        {"an empty sound font line", "sound_font \nscale 2\n", 2, false},
        {"a sound font with a control character", "sound_font a\tb.sf2\n", 1, false},
        {"a number where a file is wanted, and the reverse", "sound_font 3\nscale x.sf2\n", 1, false, "3"},
    };
    for (const Case& c : cases) {
        const std::string path = scratch.file("settings.txt");
        writeText(path, c.text);
        const Settings got = readSettings(path);
        EXPECT_EQ(got.scale, c.scale) << c.name;
        EXPECT_EQ(got.fullscreen, c.fullscreen) << c.name;
        EXPECT_EQ(got.soundFont, c.soundFont) << c.name;
    }
    const Settings missing = readSettings(scratch.file("none.txt"));
    EXPECT_EQ(missing.scale, 1);
    EXPECT_FALSE(missing.fullscreen);
    // A directory where the file should be, or a very long file, is no crash either.
    std::filesystem::create_directory(scratch.file("dir.txt"));
    EXPECT_EQ(readSettings(scratch.file("dir.txt")).scale, 1);
    writeText(scratch.file("long.txt"), "scale 2\n" + std::string(100000, '\n'));
    EXPECT_EQ(readSettings(scratch.file("long.txt")).scale, 1);
}

// Every input's keys by SDL's names, "/" between inputs, then the pad's confirm button.
std::string keysOf(const Settings& s) {
    std::string text;
    for (int input = 0; input < LogicalKey::Count; ++input) text += keyNames(s.keys, input) + "/";
    return text + padButtonName(s.keys.padConfirm);
}

constexpr const char* kDefaultKeys = "Left/Right/Up/Down/Return Keypad Enter/a";

// The volumes and the keys: within their ranges, each damaged line costing only itself (an
// unknown key saying so on stderr), and a file of the window's lines alone leaving them at full
// volume with the arrows. Files from before keys were bound one by one still give W/A/S/D.
TEST(SettingsFile, VolumeAndKeyLinesGiveTheirValuesOrTheDefaults) {
    struct Case {
        const char* name;
        const char* text;
        int music, effects;
        const char* keys;
        bool complaint = false;  // one line on stderr
    };
    const Case cases[] = {
        {"window lines only", "scale 2\nfullscreen 1\n", 10, 10, kDefaultKeys},
        {"old file with W/A/S/D", "music_volume 3\neffects_volume 7\nwasd_keys 1\n", 3, 7,
         "Left A/Right D/Up W/Down S/Return Keypad Enter/a"},
        {"silent", "music_volume 0\neffects_volume 0\n", 0, 0, kDefaultKeys},
        {"music too loud", "music_volume 11\neffects_volume 4\n", 10, 4, kDefaultKeys, true},
        {"effects negative", "effects_volume -1\nmusic_volume 5\n", 5, 10, kDefaultKeys, true},
        {"not a number", "music_volume loud\nwasd_keys 1\n", 10, 10, "Left A/Right D/Up W/Down S/Return Keypad Enter/a",
         true},
        {"wasd 2", "wasd_keys 2\nmusic_volume 9\n", 9, 10, kDefaultKeys, true},
        {"wasd 0", "wasd_keys 0\n", 10, 10, kDefaultKeys},
        {"one key, two keys, a name with a space", "key_left J\nkey_confirm Space Keypad Enter\n", 10, 10,
         "J/Right/Up/Down/Space Keypad Enter/a"},
        {"names in any case", "key_up i\nkey_down k\n", 10, 10, "Left/Right/I/K/Return Keypad Enter/a"},
        {"a key bound twice moves to the later line", "key_left J\nkey_right J L\n", 10, 10,
         "NONE/J L/Up/Down/Return Keypad Enter/a"},
        {"an unknown name: that input's default", "key_left Jay\nkey_up W\n", 10, 10,
         "Left/Right/W/Down/Return Keypad Enter/a", true},
        {"a reserved key: the default", "key_confirm Escape\n", 10, 10, kDefaultKeys, true},
        {"three keys: the default", "key_down J K L\n", 10, 10, kDefaultKeys, true},
        {"a pad button", "pad_confirm x\n", 10, 10, "Left/Right/Up/Down/Return Keypad Enter/x"},
        {"an unknown pad button", "pad_confirm plunger\n", 10, 10, kDefaultKeys, true},
    };
    ScratchDir scratch("pimble-settings");
    for (const Case& c : cases) {
        const std::string path = scratch.file("settings.txt");
        writeText(path, c.text);
        testing::internal::CaptureStderr();
        const Settings got = readSettings(path);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(got.musicVolume, c.music) << c.name;
        EXPECT_EQ(got.effectsVolume, c.effects) << c.name;
        EXPECT_EQ(keysOf(got), c.keys) << c.name;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.complaint ? 1 : 0) << c.name << ": " << said;
    }
    Settings all;
    all.scale = 3, all.fullscreen = true, all.musicVolume = 0, all.effectsVolume = 6;
    ASSERT_TRUE(bindKey(all.keys, LogicalKey::Left, 0, SDLK_j));
    ASSERT_TRUE(bindKey(all.keys, LogicalKey::Return, 1, SDLK_SPACE));
    all.keys.padConfirm = SDL_CONTROLLER_BUTTON_Y;
    const std::string path = scratch.file("written.txt");
    ASSERT_TRUE(writeSettings(path, all));
    const Settings back = readSettings(path);
    EXPECT_EQ(back.scale, 3);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_EQ(back.musicVolume, 0);
    EXPECT_EQ(back.effectsVolume, 6);
    EXPECT_EQ(keysOf(back), "J/Right/Up/Down/Return Space/y");
    EXPECT_EQ(formatSettings(back), formatSettings(all));
    EXPECT_EQ(formatSettings(Settings{}).find("wasd_keys"), std::string::npos) << "the old line is read, not written";
}

TEST(SettingsFile, WrittenSettingsReadBackAndLeaveNoTemporaryFile) {
    ScratchDir scratch("pimble-settings");
    const std::string path = scratch.file("settings.txt");
    writeText(path, "garbage that is replaced whole");
    for (int scale = 1; scale <= 8; ++scale)
        for (bool fullscreen : {false, true}) {
            // No sound font (no line written), or one with spaces in its name.
            const std::string font = fullscreen ? "/home/a b/font " + std::to_string(scale) + ".sf2" : "";
            ASSERT_TRUE(writeSettings(path, Settings{scale, fullscreen, font}));
            const Settings back = readSettings(path);
            EXPECT_EQ(back.scale, scale);
            EXPECT_EQ(back.fullscreen, fullscreen);
            EXPECT_EQ(back.soundFont, font);
        }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "settings.txt");
    }
    EXPECT_EQ(files, 1u);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IRGRP, 0u) << "readable like any file the game writes, not private like mkstemp's";
    // An unwritable place fails cleanly and keeps nothing behind.
    EXPECT_FALSE(writeSettings(scratch.file("no/such/dir/settings.txt"), Settings{}));
}

// A number line is digits alone, in range: a sign, a space or nothing leaves the default and
// says so in one line. Every number line of the table, each with the same damaged values.
TEST(SettingsFile, NumberLinesTakeDigitsAloneOrKeepTheirDefaultAndSaySo) {
    const char* const damagedValues[] = {"-", "+", "", "-0", "+1", "-1", " 1", "1 ", "1.0", "0x1", "1e0", "\xd9\xa3"};
    ScratchDir scratch("pimble-settings");
    const std::string path = scratch.file("settings.txt");
    const Settings defaults;
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingSpec& spec = kSettingTable[i];
        // Key lines read names, and the old W/A/S/D line is read but never written.
        if (spec.setText || spec.readValue || !spec.get) continue;
        for (const char* value : damagedValues) {
            const std::string line = std::string(spec.name) + " " + value;
            std::vector<std::string> damaged;
            EXPECT_EQ(spec.get(parseSettings(line + "\n", &damaged)), spec.get(defaults)) << line;
            ASSERT_EQ(damaged.size(), 1u) << line;
            EXPECT_NE(damaged[0].find(spec.name), std::string::npos) << damaged[0];
            // Read from the file, the same line reaches stderr, once.
            writeText(path, line + "\n");
            testing::internal::CaptureStderr();
            const Settings read = readSettings(path);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(spec.get(read), spec.get(defaults)) << line;
            EXPECT_EQ(err, "pimbleroo: " + path + ": " + damaged[0] + "\n") << line;
        }
        // The bounds themselves, also with leading zeros, are good lines and say nothing.
        for (const int value : {spec.low, spec.high}) {
            for (const std::string& digits : {std::to_string(value), "0" + std::to_string(value)}) {
                std::vector<std::string> damaged;
                EXPECT_EQ(spec.get(parseSettings(std::string(spec.name) + " " + digits + "\n", &damaged)), value);
                EXPECT_TRUE(damaged.empty()) << spec.name << " " << digits;
            }
        }
    }
}

// A full disk when the settings are saved: the old file stays whole; the player is told once
// on stderr, and in the window's title until a save succeeds again.
TEST(SettingsFile, AFullDiskKeepsTheOldFileAndSaysSoOnce) {
    ScratchDir scratch("pimble-settings");
    const std::string path = scratch.file("settings.txt");
    Settings before;
    before.musicVolume = 4;
    ASSERT_TRUE(writeSettings(path, before));
    ASSERT_FALSE(lastSaveFailed());
    Settings changed;
    changed.scale = 3;
    StderrCapture captured;
    bool written = true;
    {
        FullDisk full(0);
        ASSERT_TRUE(full.active());
        written = writeSettings(path, changed) || writeSettings(path, changed);
    }
    const std::string err = captured.text();
    EXPECT_FALSE(written);
    EXPECT_EQ(readSettings(path).musicVolume, 4);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1) << "no temporary file left";
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_TRUE(lastSaveFailed());
    EXPECT_EQ(windowTitle(), "Pimbleroo: the settings could not be saved");
    ASSERT_TRUE(writeSettings(path, changed));
    EXPECT_EQ(readSettings(path).scale, 3);
    EXPECT_FALSE(lastSaveFailed());
    EXPECT_EQ(windowTitle(), "Pimbleroo");
}

TEST(SettingsFile, ScaleIsCutToWhatFitsTheDesktop) {
    struct Case {
        int wanted, width, height, scale;
    };
    const Case cases[] = {{1, 1920, 1080, 1}, {2, 1920, 1080, 2}, {8, 1920, 1080, 2}, {3, 1920, 1440, 3},
                          {8, 3840, 2160, 4}, {4, 1280, 1024, 2}, {2, 1000, 700, 1},  {3, 600, 400, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(fittingScale(c.wanted, c.width, c.height), c.scale)
            << c.wanted << " on " << c.width << "x" << c.height;
}

}  // namespace
