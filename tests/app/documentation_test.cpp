// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The README and the manual page name every command-line option, every line of settings.txt
// and every exit status, as the code declares them: adding one without documenting it fails
// here.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/options.h"
#include "app/record_watching.h"
#include "app/settings_file.h"
#include "game/recording.h"

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The manual page's source with roff's escaped hyphens plain.
std::string manualPage() {
    std::string text = readText(PIMBLE_SOURCE_DIR "/app/install/pimbleroo.6.in");
    for (size_t at = 0; (at = text.find("\\-", at)) != std::string::npos;) text.erase(at, 1);
    return text;
}

TEST(Documentation, ReadmeAndManualPageNameEveryOption) {
    const std::string readme = readText(PIMBLE_SOURCE_DIR "/README.md");
    const std::string manual = manualPage();
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manual.empty());
    for (int i = 0; i < kOptionCount; ++i) {
        const std::string name = kOptionTable[i].name;
        EXPECT_NE(readme.find("`" + name), std::string::npos) << "README.md does not name " << name;
        // In the OPTIONS section, as a bold or bold-italic term.
        const std::string term = kOptionTable[i].argument ? ".BI " + name + " \"" : ".B " + name + "\n";
        EXPECT_NE(manual.find(term), std::string::npos) << "the manual page does not describe " << name;
    }
}

TEST(Documentation, ReadmeAndManualPageNameEverySettingsLine) {
    const std::string readme = readText(PIMBLE_SOURCE_DIR "/README.md");
    const std::string manual = manualPage();
    for (int i = 0; i < kSettingCount; ++i) {
        if (!kSettingTable[i].name) continue;  // a line of the Settings page alone
        const std::string name = kSettingTable[i].name;
        EXPECT_NE(readme.find("`" + name + " " + kSettingTable[i].value + "`"), std::string::npos)
            << "README.md does not show the line `" << name << " " << kSettingTable[i].value << "`";
        EXPECT_NE(manual.find(".B " + name + "\n"), std::string::npos)
            << "the manual page does not describe the line " << name;
    }
}

TEST(Documentation, ReadmeAndManualPageListEveryExitStatus) {
    const std::string readme = readText(PIMBLE_SOURCE_DIR "/README.md");
    const std::string manual = manualPage();
    const size_t readmeSection = readme.find("## Exit status");
    const size_t manualSection = manual.find(".SH EXIT STATUS");
    ASSERT_NE(readmeSection, std::string::npos);
    ASSERT_NE(manualSection, std::string::npos);
    // A failed start ends with 1, as a replay that does not match does.
    for (int status : {ReplayStatus::Match, ReplayStatus::Mismatch, ReplayStatus::Unreadable, ReplayStatus::CutShort}) {
        const std::string number = std::to_string(status);
        EXPECT_NE(readme.find("| " + number + " |", readmeSection), std::string::npos)
            << "README.md does not list exit status " << number;
        EXPECT_NE(manual.find(".B " + number + "\n", manualSection), std::string::npos)
            << "the manual page does not list exit status " << number;
    }
}

// The key that plays a record faster, and how much faster, as the controls tell them.
TEST(Documentation, ReadmeAndManualPageTellTheKeyThatWatchesARecordFaster) {
    const std::string readme = readText(PIMBLE_SOURCE_DIR "/README.md");
    const std::string manual = manualPage();
    const std::string key = SDL_GetKeyName(kFastWatchKey), times = std::to_string(kFastWatchSpeed) + "x";
    const size_t controls = readme.find("## Controls and options");
    ASSERT_NE(controls, std::string::npos);
    const size_t row = readme.find("| " + key + " |", controls);
    ASSERT_NE(row, std::string::npos) << "the README's controls have no row for " << key;
    EXPECT_NE(readme.substr(row, readme.find('\n', row) - row).find(times), std::string::npos);
    const size_t term = manual.find(".B " + key + "\n");
    ASSERT_NE(term, std::string::npos) << "the manual page does not describe " << key;
    EXPECT_NE(manual.substr(term, manual.find(".TP", term) - term).find(times), std::string::npos);
}

}  // namespace
