// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/sound_font_loader.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/data_file.h"

namespace {

constexpr int kLoaderNice = 10;
constexpr int kLowestPriority = 19;

// The load under way. FluidSynth decodes the samples of a compressed (.sf3) font on threads of its
// own, so the file callbacks and the log find the load here rather than through the thread. One
// font loads at a time.
std::mutex oneLoadAtATime;
std::atomic<SoundFontLoad*> activeLoad{nullptr};
std::mutex errorLock;

// The name FluidSynth is given. Only our loader opens it (the real path comes from the load);
// FluidSynth's own loader, which it tries next when ours fails, cannot open it at all, so a
// cancelled load is not started over from the beginning.
constexpr char kFontName[] = "/dev/null/pimbleroo-sound-font";

void noteError(SoundFontLoad* load, const std::string& message) {
    std::lock_guard<std::mutex> lock(errorLock);
    if (load->error.empty()) load->error = message;
}

struct FontFile {
    std::FILE* file;
    const std::atomic<bool>* cancelled;
};

void* openFont(const char* name) {
    SoundFontLoad* load = activeLoad.load(std::memory_order_acquire);
    if (!load || std::strcmp(name, kFontName) != 0) return nullptr;
    size_t size = 0;
    std::string why;
    const int fd = openDataFile(load->path, kSoundFontFileCap, size, &why);
    if (fd < 0) {
        noteError(load, load->path + ": " + why);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return nullptr;
    }
    return new FontFile{file, &load->cancelled};
}

int readFont(void* buffer, fluid_long_long_t count, void* handle) {
    FontFile* font = static_cast<FontFile*>(handle);
    if (font->cancelled->load(std::memory_order_relaxed)) return FLUID_FAILED;
    return std::fread(buffer, size_t(count), 1, font->file) == 1 ? FLUID_OK : FLUID_FAILED;
}

int seekFont(void* handle, fluid_long_long_t offset, int origin) {
    return fseeko(static_cast<FontFile*>(handle)->file, off_t(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
}

fluid_long_long_t tellFont(void* handle) {
    const off_t at = ftello(static_cast<FontFile*>(handle)->file);
    return at < 0 ? FLUID_FAILED : fluid_long_long_t(at);
}

int closeFont(void* handle) {
    FontFile* font = static_cast<FontFile*>(handle);
    const int result = std::fclose(font->file) == 0 ? FLUID_OK : FLUID_FAILED;
    delete font;
    return result;
}

// FluidSynth's complaints while a font loads become the load's reason (the first one names the
// cause; those of a cancelled load say nothing new); at other times they go to stderr.
void logError(int, const char* message, void*) {
    SoundFontLoad* load = activeLoad.load(std::memory_order_acquire);
    if (!load) std::fprintf(stderr, "fluidsynth: %s\n", message);
    else if (!load->cancelled.load(std::memory_order_relaxed)) noteError(load, message);
}

// With dynamic sample loading FluidSynth reads a preset's samples when it is selected; a read
// that fails then brings it down, so every preset the music selects is read here, once, and a
// font whose samples cannot be read fails to load. Where the font lacks a preset, FluidSynth
// selects its fallback, read instead. The caller holds oneLoadAtATime with the load active.
bool pinPresets(SoundFontLoad* font, const std::vector<PresetNumber>& presets) {
    fluid_sfont_t* sfont = fluid_synth_get_sfont_by_id(font->synth, font->fontId);
    const auto fontHas = [sfont](PresetNumber preset) {
        return fluid_sfont_get_preset(sfont, preset.bank, preset.program) != nullptr;
    };
    for (const PresetNumber& preset : presetsInFont(presets, fontHas)) {
        if (fluid_synth_pin_preset(font->synth, font->fontId, preset.bank, preset.program) == FLUID_FAILED) {
            noteError(font, "cannot read the samples of preset " + std::to_string(preset.bank) + ":" +
                                std::to_string(preset.program));
            fluid_synth_sfunload(font->synth, font->fontId, 1);
            return false;
        }
    }
    return true;
}

void* load(void* argument) {
    SoundFontLoad* font = static_cast<SoundFontLoad*>(argument);
    // On a busy machine the frames and the audio thread go first; the music can wait. Below the
    // game's own priority, whatever that is: a game started at low priority keeps its order.
    errno = 0;
    const int gameNice = getpriority(PRIO_PROCESS, gettid());
    if (errno == 0) setpriority(PRIO_PROCESS, gettid(), std::min(gameNice + kLoaderNice, kLowestPriority));
    if (font->beforeLoad && !font->beforeLoad(font, font->hookArgument)) {
        delete_fluid_synth(font->synth);
        font->synth = nullptr;
        font->state.store(FontLoadState::Ready, std::memory_order_release);
        return nullptr;
    }
    font->fontRead = true;
    bool loaded;
    {
        std::lock_guard<std::mutex> one(oneLoadAtATime);
        activeLoad.store(font, std::memory_order_release);
        // No channel selects a preset as the font goes in: the music's own selections read theirs.
        unsetEveryProgram(font->synth);
        font->fontId = fluid_synth_sfload(font->synth, kFontName, 1);
        const bool first = !font->firstPresets.empty() && font->afterLoad;
        loaded = font->fontId != FLUID_FAILED && pinPresets(font, first ? font->firstPresets : font->presets);
        font->allPinned = loaded && !first;
        activeLoad.store(nullptr, std::memory_order_release);
    }
    if (loaded && font->afterLoad) loaded = font->afterLoad(font, font->hookArgument);
    if (loaded && font->synth && !font->cancelled.load(std::memory_order_relaxed)) loaded = pinRemainingPresets(font);
    if (!loaded) {
        std::lock_guard<std::mutex> lock(errorLock);  // FluidSynth's decoding threads wrote it
        const std::string reason = font->error;
        font->error = "cannot load the sound font " + font->path;
        if (font->cancelled.load(std::memory_order_relaxed)) font->error += " (cancelled)";
        else if (!reason.empty()) font->error += " (" + reason + ")";
    }
    font->state.store(loaded ? FontLoadState::Ready : FontLoadState::Failed, std::memory_order_release);
    return nullptr;
}

}  // namespace

bool pinRemainingPresets(SoundFontLoad* font) {
    if (font->allPinned) return true;
    std::lock_guard<std::mutex> one(oneLoadAtATime);
    activeLoad.store(font, std::memory_order_release);
    std::vector<PresetNumber> rest;
    for (const PresetNumber& preset : font->presets)
        if (std::find(font->firstPresets.begin(), font->firstPresets.end(), preset) == font->firstPresets.end())
            rest.push_back(preset);
    font->allPinned = pinPresets(font, rest);
    activeLoad.store(nullptr, std::memory_order_release);
    return font->allPinned;
}

bool startSoundFontLoad(SoundFontLoad* font, fluid_synth_t* synth, fluid_settings_t* settings) {
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (!loader) return false;
    fluid_sfloader_set_callbacks(loader, openFont, readFont, seekFont, tellFont, closeFont);
    fluid_synth_add_sfloader(synth, loader);  // the synth owns it from here
    fluid_set_log_function(FLUID_ERR, logError, nullptr);

    font->synth = synth;
    if (pthread_create(&font->thread, nullptr, load, font) != 0) return false;
    font->running = true;
    return true;
}

FontLoadState waitForSoundFontLoad(SoundFontLoad* font) {
    if (font->running) pthread_join(font->thread, nullptr);
    font->running = false;
    return font->state.load(std::memory_order_acquire);
}

void endSoundFontLoad(SoundFontLoad* font) {
    font->cancelled.store(true, std::memory_order_relaxed);
    waitForSoundFontLoad(font);
}
