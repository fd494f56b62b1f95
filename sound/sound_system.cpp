// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/sound_system.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "core/game_state.h"
#include "core/platform.h"
#include "sound/sound_engine.h"

namespace {

// Prints one line to stderr naming the source line that failed, the cue and the reason, and
// returns: a failed cue never stops the game.
void traceFailure(int line, int32_t cue, const char* reason) {
    std::fprintf(stderr, "main(%d): 再生に失敗 (cue %d: %s)\n", line, int(cue), reason);
}

// Runs on the game thread: hands the cue to the audio thread and never waits.
void postCue(int32_t cue) {
    // game.sound is null when sound never started or was released, and a cue is then dropped
    // without a message.
    SoundEngine* engine = game.sound;
    if (!engine) return;
    // Cues 0 to SoundCue::Count - 1 go through. A negative or larger cue is traced and dropped
    // before the audio thread can see it.
    if (cue < 0 || cue >= SoundCue::Count) {
        traceFailure(__LINE__, cue, "no such cue");
        return;
    }
    // enginePostCommand returns false when it cannot take the command. The cue is then lost and
    // traced, so the game thread never blocks.
    if (!enginePostCommand(engine, {SoundCommandKind::PlayCue, cue}))
        traceFailure(__LINE__, cue, "too many sounds at once");
}

// Unlike postCue this does not range-check the cue. The cue travels with the StopMusic command for
// the audio thread to use.
void postStopMusic(int32_t cue) {
    SoundEngine* engine = game.sound;
    if (!engine) return;
    if (!enginePostCommand(engine, {SoundCommandKind::StopMusic, cue}))
        traceFailure(__LINE__, cue, "cannot stop the music");
}

}  // namespace

// SDL calls this on its audio thread, with `user` set to want.userdata (the engine). The buffer is
// float stereo, 8 bytes a frame, so 8192 bytes are 1024 frames. Queued commands are applied before
// rendering, so a cue posted before this call is heard in this buffer.
void soundCallback(void* user, uint8_t* stream, int bytes) {
    SoundEngine* engine = static_cast<SoundEngine*>(user);
    float* out = reinterpret_cast<float*>(stream);
    int frames = bytes / int(2 * sizeof(float));
    engineApplyCommands(engine);
    engineRender(engine, out, frames);  // limited: nothing left to clip
    engineForgetPlayedMusic(engine);
}

namespace {
// Holds the buffer size SDL granted (have.samples) so that soundDeviceFrames can report it.
int32_t deviceFramesReported = 0;
}  // namespace

// A second call while sound runs does nothing and returns 0. Each failure undoes what was made so
// far: the engine is destroyed, and once the audio subsystem is up it is quit as well.
int32_t initSoundFrom(const char* soundFontPath, const char* dataDir, const char* musicCacheDir, int32_t deviceFrames) {
    if (game.sound) return 0;
    if (!soundFontPath) return -1;
    std::string why;
    SoundEngine* engine = createSoundEngine(soundFontPath, dataDir, &why, FontLoading::InBackground, musicCacheDir);
    if (!engine) {
        // The engine's reason text picks the code: a reason about the sound font gives -1, any
        // other reason gives -3. An empty path is reported as none found.
        const bool font = why == "no usable sound font" || why.find("the sound font") != std::string::npos;
        if (why == "no usable sound font") why += std::string(": ") + (*soundFontPath ? soundFontPath : "none found");
        std::fprintf(stderr, "sound: %s\n", why.c_str());
        return font ? -1 : -3;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        std::fprintf(stderr, "sound: %s\n", SDL_GetError());
        destroySoundEngine(engine);
        return -2;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // deviceFrames is narrowed to SDL's 16-bit sample count. The size actually granted comes back
    // in have.samples.
    want.samples = uint16_t(deviceFrames);
    want.callback = soundCallback;
    want.userdata = engine;
    // No changes allowed: SDL converts to whatever the hardware wants.
    engine->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (engine->device == 0) {
        std::fprintf(stderr, "sound: %s\n", SDL_GetError());
        destroySoundEngine(engine);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return -2;
    }
    // game.sound and the hooks are set only after the device is open. The device is unpaused last,
    // and the callback may run from that moment on.
    game.sound = engine;
    deviceFramesReported = have.samples;
    platform.playCue = postCue;
    platform.stopMusic = postStopMusic;
    SDL_PauseAudioDevice(engine->device, 0);
    return 0;
}

int32_t initSound() {
    std::string font = findSoundFont();
    return initSoundFrom(font.c_str(), ".");
}

int32_t soundDeviceFrames() { return game.sound ? deviceFramesReported : 0; }

void setSoundVolumes(int32_t musicStep, int32_t effectsStep) { engineSetVolumes(game.sound, musicStep, effectsStep); }

// The error is read only once the state is Failed, because it is written before the state becomes
// Failed.
std::string soundFontFailure() {
    const SoundEngine* engine = game.sound;
    if (!engine || engineFontState(engine) != FontLoadState::Failed) return "";
    return engine->fontLoad->error;
}

void releaseSound() {
    SoundEngine* engine = game.sound;
    if (!engine) return;
    // The hooks become no-ops before the engine goes, so a cue posted from now on never reaches
    // freed memory.
    platform.playCue = [](int32_t) {};
    platform.stopMusic = [](int32_t) {};
    // Stop everything, then free the sounds in cue order while the audio
    // thread is held, then close the device and the synth.
    SDL_LockAudioDevice(engine->device);
    // Commands still queued are applied while the callback is locked out, so engineStopAll also
    // stops anything just posted before the sounds are freed.
    engineApplyCommands(engine);
    engineStopAll(engine);
    engineReleaseSounds(engine);
    SDL_UnlockAudioDevice(engine->device);
    // The device is closed before the engine is destroyed, because the callback holds the engine
    // as its userdata.
    SDL_CloseAudioDevice(engine->device);
    engine->device = 0;
    destroySoundEngine(engine);
    game.sound = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
