// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The page's sound is the desktop's mixer (sound/mixer.h: effect voices, rendered music and its
// loop passes, the player's volumes, the limiter) on SDL's audio for the web: a
// ScriptProcessorNode whose callback the browser runs on the page's one thread, between the
// game's passes, so the command queue works as on the desktop with no threads and no shared
// memory. The sounds are the site's files as the browser decoded them (web/decoded_sounds.h).
#include "web/web_sound.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "core/platform.h"
#include "sound/mixer.h"
#include "sound/piece_time.h"
#include "sound/sound_system.h"
#include "web/decoded_sounds.h"

namespace {

SoundMixer mixer;
SDL_AudioDeviceID device = 0;
std::vector<float> effectFrames[SoundCue::Count];
std::vector<float> exactMusic[kMusicCueCount];
std::vector<int16_t> repeatedMusic[kMusicCueCount];
RenderedMusic renderedMusic[kMusicCueCount];
// A music cue played before its piece is decoded waits, silent, and starts from its start when
// the piece is there (as the desktop's music waits for its sound font).
int32_t waitingMusic = -1;

LiveMusic decodingMusic() {
    LiveMusic live;
    live.start = [](SoundMixer*, int32_t cue) {
        waitingMusic = cue;
        return true;
    };
    live.stop = [](SoundMixer*, int32_t cue) {
        if (waitingMusic == cue) waitingMusic = -1;
    };
    live.stopAll = [](SoundMixer*) { waitingMusic = -1; };
    live.playing = [](const SoundMixer*) { return waitingMusic; };
    live.write = [](SoundMixer*, float* stereo, int frames) { std::fill(stereo, stereo + 2 * frames, 0.0f); };
    return live;
}

// A piece's decoded frames laid out as the mixer keeps rendered music: floats to the first loop
// end, 16 bits for the second pass that repeats; frames the decoding lacks are silence.
void keepMusic(int32_t cue, const std::vector<float>& frames, const MusicTimes& times) {
    RenderedMusic& music = renderedMusic[cue];
    planRenderedMusic(music, times);
    const int64_t decoded = int64_t(frames.size() / 2);
    auto frame = [&](int64_t at, int channel) { return at < decoded ? frames[size_t(at * 2 + channel)] : 0.0f; };
    exactMusic[cue].resize(size_t(music.exactFrames) * 2);
    for (int64_t at = 0; at < music.exactFrames; ++at)
        for (int channel = 0; channel < 2; ++channel) exactMusic[cue][size_t(at * 2 + channel)] = frame(at, channel);
    repeatedMusic[cue].resize(size_t(music.totalFrames - music.exactFrames) * 2);
    for (int64_t at = music.exactFrames; at < music.totalFrames; ++at)
        for (int channel = 0; channel < 2; ++channel)
            repeatedMusic[cue][size_t((at - music.exactFrames) * 2 + channel)] = toRepeatedSample(frame(at, channel));
    music.exact = exactMusic[cue].data();
    music.repeated = repeatedMusic[cue].data();
    music.framesReady.store(music.totalFrames, std::memory_order_release);
    mixer.rendered[cue] = &music;
}

void keepDecoded(int32_t cue, std::vector<float>& frames, const MusicTimes* times) {
    if (cue >= kMusicCueCount) {
        effectFrames[cue].swap(frames);
        mixer.effects[cue] = &effectFrames[cue];
        return;
    }
    keepMusic(cue, frames, *times);
    frames = {};
    if (waitingMusic == cue) mixerPostCommand(&mixer, {SoundCommandKind::PlayCue, cue});
}

void audioCallback(void*, uint8_t* stream, int bytes) {
    mixerApplyCommands(&mixer);
    mixerRender(&mixer, reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

}  // namespace

bool startPageSound() {
    mixer.live = decodingMusic();
    onSoundDecoded(keepDecoded);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audioCallback;
    // No changes allowed: SDL converts to the rate of the browser's audio.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) return false;
    platform.playCue = [](int32_t cue) { mixerPostCommand(&mixer, {SoundCommandKind::PlayCue, cue}); };
    platform.stopMusic = [](int32_t cue) { mixerPostCommand(&mixer, {SoundCommandKind::StopMusic, cue}); };
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void stopPageSound() { mixerPostCommand(&mixer, {SoundCommandKind::StopAll, 0}); }

std::string soundFontFailure() { return ""; }
void setSoundVolumes(int32_t musicStep, int32_t effectsStep) { mixerSetVolumes(&mixer, musicStep, effectsStep); }
void releaseSound() { stopPageSound(); }

// For the page's tests: `frames` frames of a music cue as the game's mixer plays it from its
// start, the music alone at the volume step given, before the limiter; 0 while it is not
// decoded. The frames stay until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const float* mixMusicOffline(int32_t cue, int32_t frames, int32_t musicStep) {
    static std::vector<float> out;
    if (cue < 0 || cue >= kMusicCueCount || !mixer.rendered[cue] || frames < 0) return nullptr;
    SoundMixer offline;
    std::copy(mixer.rendered, mixer.rendered + kMusicCueCount, offline.rendered);
    mixerSetVolumes(&offline, musicStep, kFullVolume);
    mixerHandleCue(&offline, cue);
    out.assign(size_t(frames) * 2, 0.0f);
    mixerMix(&offline, out.data(), frames);
    return out.data();
}

// For the page's tests: the samples the mixer holds for an effect cue (interleaved float stereo)
// and their count, 0 while it is not decoded.
extern "C" EMSCRIPTEN_KEEPALIVE const float* effectSamples(int32_t cue) {
    return cue >= kMusicCueCount && cue < SoundCue::Count && mixer.effects[cue] ? mixer.effects[cue]->data() : nullptr;
}
extern "C" EMSCRIPTEN_KEEPALIVE int32_t effectSampleCount(int32_t cue) {
    return cue >= kMusicCueCount && cue < SoundCue::Count && mixer.effects[cue] ? int32_t(mixer.effects[cue]->size())
                                                                                : 0;
}

// For the page's tests: how many effects the mixer plays now.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t effectVoicesPlaying() {
    return int32_t(std::count_if(std::begin(mixer.voices), std::end(mixer.voices),
                                 [](const EffectVoice& voice) { return voice.samples != nullptr; }));
}
