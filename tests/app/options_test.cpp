// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The command line: accepted forms, values out of range, unknown options.
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Parsed {
    bool ok;
    Options options;
    std::string error;
};

Parsed parse(std::vector<std::string> words) {
    words.insert(words.begin(), "pimbleroo");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    Parsed parsed;
    parsed.ok = parseOptions(static_cast<int>(argv.size()), argv.data(), parsed.options, parsed.error);
    return parsed;
}

TEST(Options, NoneGivenMeansTheDefaultWindow) {
    const Parsed parsed = parse({});
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.options.scale, 1);
    EXPECT_FALSE(parsed.options.fullscreen);
    EXPECT_FALSE(parsed.options.scaleGiven);
    EXPECT_FALSE(parsed.options.noSound);
    EXPECT_TRUE(parsed.options.replayPath.empty());
}

TEST(Options, AcceptedForms) {
    Parsed parsed = parse({"--scale", "3", "--fullscreen", "--no-sound"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.options.scale, 3);
    EXPECT_TRUE(parsed.options.scaleGiven);
    EXPECT_TRUE(parsed.options.fullscreen);
    EXPECT_TRUE(parsed.options.noSound);

    parsed = parse({"--scale=8", "--replay=game.rec", "--replay-speed", "8", "--sound-font", "/fonts/My GM.sf3"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.options.soundFont, "/fonts/My GM.sf3");
    EXPECT_EQ(parsed.options.scale, 8);
    EXPECT_EQ(parsed.options.replayPath, "game.rec");
    EXPECT_EQ(parsed.options.replaySpeed, 8);
    EXPECT_FALSE(parsed.options.records);

    parsed = parse({"--records"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.options.records);
    EXPECT_FALSE(parse({"--records=5"}).ok) << "a switch takes no value";
}

// Where the files are read and written: the current directory unless a directory is given (the
// installed launcher gives both); high.dat and the recordings never move.
TEST(Options, DataAndSettingsDirectoriesPlaceTheFiles) {
    const Options saved = options;
    struct Case {
        std::vector<std::string> words;
        const char* atlas;
        const char* settings;
    };
    const std::vector<Case> cases = {
        {{}, "bitmap.png", "settings.txt"},
        {{"--data-dir", "/usr/share/games/pimbleroo"}, "/usr/share/games/pimbleroo/bitmap.png", "settings.txt"},
        {{"--settings-dir=/home/me/.config/pimbleroo"}, "bitmap.png", "/home/me/.config/pimbleroo/settings.txt"},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.words);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        options = parsed.options;
        EXPECT_EQ(dataPath("bitmap.png"), c.atlas);
        EXPECT_EQ(settingsPath(), c.settings);
    }
    options = saved;
    EXPECT_FALSE(parse({"--data-dir"}).ok);
    EXPECT_FALSE(parse({"--settings-dir="}).ok);
}

TEST(Options, BadOnesAreRefusedWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {"--scale", "0"}, {"--scale", "9"},     {"--scale", "2x"}, {"--scale"}, {"--replay-speed", "0"},
        {"--replay"},     {"--fullscreen=yes"}, {"--frobnicate"},  {"-x"},      {"extra"},
        {"--sound-font"}, {"--sound-font="},
    };
    for (const auto& words : bad) {
        const Parsed parsed = parse(words);
        EXPECT_FALSE(parsed.ok) << words[0];
        EXPECT_FALSE(parsed.error.empty()) << words[0];
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line: " << parsed.error;
    }
}

// A number option is digits alone, in range; a sign, a space or nothing is a usage error,
// in both forms. Every number option of the table.
TEST(Options, NumberOptionsTakeDigitsAlone) {
    const char* const damagedValues[] = {"-", "+", "", "-0", "+1", "-1", " 1", "1 ", "1.0", "0x1", "1e0"};
    for (int i = 0; i < kOptionCount; ++i) {
        const OptionSpec& spec = kOptionTable[i];
        if (!spec.argument || std::string(spec.argument) != "N") continue;
        for (const char* value : damagedValues) {
            for (const std::vector<std::string>& words :
                 {std::vector<std::string>{spec.name, value},
                  std::vector<std::string>{std::string(spec.name) + "=" + value}}) {
                const Parsed parsed = parse(words);
                EXPECT_FALSE(parsed.ok) << spec.name << " \"" << value << "\"";
                EXPECT_NE(parsed.error.find("whole number"), std::string::npos) << parsed.error;
            }
        }
        const Parsed high = parse({std::string(spec.name) + "=0" + std::to_string(spec.high)});
        EXPECT_TRUE(high.ok) << spec.name << ": " << high.error;
        // Leading zeros up to six digits in all; a seventh digit is more than any range needs.
        const std::string six = std::string(6 - std::to_string(spec.high).size(), '0') + std::to_string(spec.high);
        EXPECT_TRUE(parse({std::string(spec.name) + "=" + six}).ok) << spec.name << " " << six;
        EXPECT_FALSE(parse({std::string(spec.name) + "=0" + six}).ok) << spec.name << " 0" << six;
    }
}

// Only the first argc words are the command line: an option given last has no value, whatever
// lies beyond the end.
TEST(Options, NothingPastTheEndOfTheCommandLineIsRead) {
    for (const char* option : {"--scale", "--replay-speed", "--replay", "--sound-font"}) {
        std::vector<std::string> words = {"pimbleroo", option, "3"};
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        Options options;
        std::string error;
        EXPECT_FALSE(parseOptions(2, argv.data(), options, error)) << option << " given last";
        EXPECT_NE(error.find(option), std::string::npos) << error;
        EXPECT_TRUE(parseOptions(3, argv.data(), options, error)) << option << " 3: " << error;
    }
}

}  // namespace
