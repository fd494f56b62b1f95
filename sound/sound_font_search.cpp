// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/sound_font_search.h"

#include <fluidsynth.h>
#include <unistd.h>

#include "core/data_file.h"

bool isSoundFontFile(const std::string& path) {
    size_t size = 0;
    const int fd = openDataFile(path, kSoundFontFileCap, size);
    if (fd < 0) return false;
    close(fd);
    return fluid_is_soundfont(path.c_str());
}

std::string findSoundFontIn(const std::vector<std::string>& dirs) {
    // TimGM6mb first: the music is balanced on it, and it loads in a tenth of the time
    // of the big fonts. Then the system's chosen General MIDI font (the alternatives
    // links of the Debian sound-font packages), then the other General MIDI fonts.
    const char* names[] = {"TimGM6mb.sf2",          "default-GM.sf2",     "default-GM.sf3",
                           "FluidR3_GM.sf2",        "FluidR3_GM.sf3",     "MuseScore_General.sf3",
                           "MuseScore_General.sf2", "FluidR3Mono_GM.sf3", "default.sf2"};
    for (const char* name : names)
        for (const std::string& dir : dirs) {
            std::string path = dir + "/" + name;
            // FluidSynth complains on stderr about a missing file, so look first.
            if (isSoundFontFile(path)) return path;
        }
    return "";
}

std::string findSoundFont() {
    return findSoundFontIn(
        {"/usr/share/sounds/sf2", "/usr/share/sounds/sf3", "/usr/share/soundfonts", "/usr/local/share/soundfonts"});
}
