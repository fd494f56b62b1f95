// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Which sound font the game picks when several General MIDI fonts, or files that only
// carry their names, are installed: the fonts are links to the one on this machine.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "sound/sound_font_search.h"
#include "tests/support/scratch_dir.h"

namespace {

struct Case {
    const char* what;
    std::vector<std::string> fonts;      // "dir/name": a link to a real sound font
    std::vector<std::string> impostors;  // "dir/name": a file that is no sound font
    std::string expected;                // "dir/name", or empty for none
};

TEST(SoundFontSearch, PrefersTimGM6mbThenTheSystemDefaultThenOtherGeneralMidiFonts) {
    const std::string real = findSoundFont();
    if (real.empty()) GTEST_SKIP() << "no General MIDI sound font installed";
    const std::vector<Case> cases = {
        {"TimGM6mb before a bigger font in an earlier directory",
         {"a/FluidR3_GM.sf2", "b/TimGM6mb.sf2"},
         {},
         "b/TimGM6mb.sf2"},
        {"the system's default-GM link before a named font",
         {"a/FluidR3_GM.sf2", "b/default-GM.sf2"},
         {},
         "b/default-GM.sf2"},
        {"the sf3 default link when only sf3 fonts are installed",
         {"b/MuseScore_General.sf3", "b/default-GM.sf3"},
         {},
         "b/default-GM.sf3"},
        {"FluidR3 on its own", {"b/FluidR3_GM.sf2"}, {}, "b/FluidR3_GM.sf2"},
        {"MuseScore's font on its own", {"a/MuseScore_General.sf3"}, {}, "a/MuseScore_General.sf3"},
        {"a file named like TimGM6mb that is no sound font is passed over",
         {"b/FluidR3_GM.sf2"},
         {"a/TimGM6mb.sf2"},
         "b/FluidR3_GM.sf2"},
        {"no font at all", {}, {"a/default-GM.sf2"}, ""},
    };
    for (const Case& c : cases) {
        ScratchDir scratch("pimble-fonts");
        ASSERT_FALSE(scratch.path().empty());
        for (const char* dir : {"a", "b"}) ASSERT_EQ(mkdir(scratch.file(dir).c_str(), 0700), 0);
        for (const std::string& font : c.fonts) ASSERT_EQ(symlink(real.c_str(), scratch.file(font).c_str()), 0);
        for (const std::string& fake : c.impostors) std::ofstream(scratch.file(fake)) << "RIFF not a font";
        const std::string expected = c.expected.empty() ? "" : scratch.file(c.expected);
        EXPECT_EQ(findSoundFontIn({scratch.file("a"), scratch.file("b")}), expected) << c.what;
    }
}

}  // namespace
