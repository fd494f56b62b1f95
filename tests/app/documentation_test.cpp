// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The README and the manual page name every command-line option and every line of
// settings.txt, as the tables in the code declare them: adding one without documenting it
// fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/options.h"
#include "app/settings_file.h"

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
        const std::string name = kSettingTable[i].name;
        EXPECT_NE(readme.find("`" + name + " " + kSettingTable[i].value + "`"), std::string::npos)
            << "README.md does not show the line `" << name << " " << kSettingTable[i].value << "`";
        EXPECT_NE(manual.find(".B " + name + "\n"), std::string::npos)
            << "the manual page does not describe the line " << name;
    }
}

}  // namespace
