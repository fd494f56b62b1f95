// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes the first free voice at once. If none is free, it takes the voice with the lowest
// startOrder. For example, with orders 5, 3 and 9 and no free voice, the voice started
// third-to-last (order 3) is cut off and restarted.
void startEffect(SoundMixer* mixer, int32_t cue) {
    // A free voice, or else the one that started first gives way.
    EffectVoice* chosen = &mixer->voices[0];
    for (EffectVoice& voice : mixer->voices) {
        if (!voice.samples) {
            chosen = &voice;
            break;
        }
        if (voice.startOrder < chosen->startOrder) chosen = &voice;
    }
    // The voice keeps the pointer to the effect's samples in `effects`, so that vector must
    // outlive every voice playing it. The counter makes each new start larger than every earlier
    // one.
    chosen->samples = mixer->effects[cue];
    chosen->position = 0;
    chosen->startOrder = ++mixer->voiceStarts;
}

// A gain of exactly 1 is no multiplication at all, so full volume is the mix as made, bit for
// bit; a gain of 0 is plain zeros (no negative zeros).
void applyGain(float* stereo, int frames, float gain) {
    if (gain == 1.0f) return;
    if (gain == 0.0f) std::fill(stereo, stereo + frames * 2, 0.0f);
    else
        for (int i = 0; i < frames * 2; ++i) stereo[i] *= gain;
}

// Adds each playing voice into the buffer after the music, scaled by an effects gain read once per
// buffer, so one buffer never mixes two gains.
void mixEffects(SoundMixer* mixer, float* stereo, int frames) {
    const float gain = mixer->effectsGain.load(std::memory_order_relaxed);
    for (EffectVoice& voice : mixer->voices) {
        if (!voice.samples) continue;
        const std::vector<float>& samples = *voice.samples;
        // Frames the voice has left, limited to this buffer. For example, a 1000-frame effect at
        // frame 900 in a 256-frame buffer adds 100 frames and is then freed.
        int64_t left = int64_t(samples.size() / 2) - voice.position;
        int count = int(left < frames ? left : frames);
        const float* from = samples.data() + voice.position * 2;
        if (gain == 1.0f)
            for (int i = 0; i < count * 2; ++i) stereo[i] += from[i];
        else if (gain != 0.0f)
            for (int i = 0; i < count * 2; ++i) stereo[i] += from[i] * gain;
        voice.position += count;
        // The voice is freed as soon as its last frame is mixed, so startEffect can reuse it on
        // the next cue.
        if (voice.position * 2 >= int64_t(samples.size())) voice.samples = nullptr;
    }
}

void stopLiveMusic(SoundMixer* mixer) {
    if (mixer->live.stopAll) mixer->live.stopAll(mixer);
}

}  // namespace

// Cues below kMusicCueCount are music and the rest are effects; out-of-range cues and a null mixer
// are refused.
bool mixerHandleCue(SoundMixer* mixer, int32_t cue) {
    if (!mixer || cue < 0 || cue >= SoundCue::Count) return false;
    if (cue < kMusicCueCount) {
        // Stops whatever music plays, this piece too, and starts from the start point.
        if (mixer->rendered[cue] && !mixer->rendered[cue]->abandoned.load(std::memory_order_acquire)) {
            stopLiveMusic(mixer);
            startMusicPlayback(mixer->playback, *mixer->rendered[cue], cue);
            return true;
        }
        if (!mixer->live.start) return false;
        // Clears any rendered piece before the synth takes over, so mixerMix does not play both.
        mixer->playback = MusicPlayback{};
        return mixer->live.start(mixer, cue);
    }
    if (!mixer->effects[cue]) return false;
    startEffect(mixer, cue);
    return true;
}

void mixerStopMusic(SoundMixer* mixer, int32_t cue) {
    if (!mixer) return;
    // A rendered piece stops only if it is this cue's. The live stop is always passed the cue and
    // makes that check itself.
    if (mixer->playback.music && mixer->playback.cue == cue) mixer->playback = MusicPlayback{};
    if (mixer->live.stop) mixer->live.stop(mixer, cue);
}

// Unlike the calls above, this one needs a non-null mixer.
void mixerStopAll(SoundMixer* mixer) {
    mixer->playback = MusicPlayback{};
    stopLiveMusic(mixer);
    for (EffectVoice& voice : mixer->voices) voice.samples = nullptr;
}

int32_t mixerPlayingMusic(const SoundMixer* mixer) {
    if (mixer->playback.music) return mixer->playback.cue;
    return mixer->live.playing ? mixer->live.playing(mixer) : -1;
}

// Each step below full is 2 dB less. For example, step 5 is -10 dB, a gain of about 0.316.
float volumeGain(int32_t step) {
    if (step >= kFullVolume) return 1.0f;
    if (step <= 0) return 0.0f;
    return static_cast<float>(std::pow(10.0, -2.0 * (kFullVolume - step) / 20.0));
}

// Relaxed stores are enough, because each gain is read as one value and nothing else depends on
// the order of the two stores.
void mixerSetVolumes(SoundMixer* mixer, int32_t musicStep, int32_t effectsStep) {
    if (!mixer) return;
    mixer->musicGain.store(volumeGain(musicStep), std::memory_order_relaxed);
    mixer->effectsGain.store(volumeGain(effectsStep), std::memory_order_relaxed);
}

// The order matters: music overwrites the buffer, the music gain scales only the music, and only
// then are the effects added, so each volume touches only its own part.
void mixerMix(SoundMixer* mixer, float* stereo, int frames) {
    if (mixer->playback.music && mixer->playback.music->abandoned.load(std::memory_order_acquire)) {
        // Its frames will not all come: the piece starts again from the live synth.
        const int32_t cue = mixer->playback.cue;
        mixer->playback = MusicPlayback{};
        if (mixer->live.start) mixer->live.start(mixer, cue);
    }
    if (mixer->playback.music) playMusic(mixer->playback, stereo, frames);
    else if (mixer->live.write) mixer->live.write(mixer, stereo, frames);
    else std::fill(stereo, stereo + 2 * frames, 0.0f);
    // `now` advances for every buffer, even silent ones, so a live synth that starts later writes
    // from the right output frame.
    mixer->now += frames;
    applyGain(stereo, frames, mixer->musicGain.load(std::memory_order_relaxed));
    mixEffects(mixer, stereo, frames);
}

void mixerRender(SoundMixer* mixer, float* stereo, int frames) {
    mixerMix(mixer, stereo, frames);
    limitPeaks(mixer->limiter, stereo, frames);
}

// One writer and one reader. The counters run freely and wrap at 2^32, and since 64 divides 2^32,
// `% kCommandQueueSize` still picks the same slot across the wrap. The release store publishes the
// command before the new count.
bool mixerPostCommand(SoundMixer* mixer, SoundCommand command) {
    uint32_t written = mixer->commandsWritten.load(std::memory_order_relaxed);
    uint32_t read = mixer->commandsRead.load(std::memory_order_acquire);
    // Unsigned subtraction gives the number of unread commands even after the counters wrap; 64
    // unread commands means full.
    if (written - read >= uint32_t(kCommandQueueSize)) return false;
    mixer->commands[written % kCommandQueueSize] = command;
    mixer->commandsWritten.store(written + 1, std::memory_order_release);
    return true;
}

// The acquire load makes every command counted in `written` visible. The slots are handed back
// with one release store only after all of them are handled, so the writer cannot overwrite a
// command still being read.
void mixerApplyCommands(SoundMixer* mixer) {
    uint32_t read = mixer->commandsRead.load(std::memory_order_relaxed);
    uint32_t written = mixer->commandsWritten.load(std::memory_order_acquire);
    for (; read != written; ++read) {
        const SoundCommand& command = mixer->commands[read % kCommandQueueSize];
        switch (command.kind) {
            case SoundCommandKind::PlayCue: mixerHandleCue(mixer, command.cue); break;
            case SoundCommandKind::StopMusic: mixerStopMusic(mixer, command.cue); break;
            case SoundCommandKind::StopAll: mixerStopAll(mixer); break;
        }
    }
    mixer->commandsRead.store(read, std::memory_order_release);
}
