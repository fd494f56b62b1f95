// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/sound_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "sound/effect_file.h"
#include "sound/midi_file.h"
#include "sound/music_presets.h"

namespace {

bool setError(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
}

void startEffect(SoundEngine* engine, int32_t cue) {
    // A free voice, or else the one that started first gives way.
    EffectVoice* chosen = &engine->voices[0];
    for (EffectVoice& voice : engine->voices) {
        if (!voice.samples) {
            chosen = &voice;
            break;
        }
        if (voice.startOrder < chosen->startOrder) chosen = &voice;
    }
    chosen->samples = engine->effects[cue];
    chosen->position = 0;
    chosen->startOrder = ++engine->voiceStarts;
}

// A gain of exactly 1 is no multiplication at all, so full volume is the mix as made, bit for
// bit; a gain of 0 is plain zeros (no negative zeros).
void applyGain(float* stereo, int frames, float gain) {
    if (gain == 1.0f) return;
    if (gain == 0.0f) std::fill(stereo, stereo + frames * 2, 0.0f);
    else
        for (int i = 0; i < frames * 2; ++i) stereo[i] *= gain;
}

void mixEffects(SoundEngine* engine, float* stereo, int frames) {
    const float gain = engine->effectsGain.load(std::memory_order_relaxed);
    for (EffectVoice& voice : engine->voices) {
        if (!voice.samples) continue;
        const std::vector<float>& samples = *voice.samples;
        int64_t left = int64_t(samples.size() / 2) - voice.position;
        int count = int(left < frames ? left : frames);
        const float* from = samples.data() + voice.position * 2;
        if (gain == 1.0f)
            for (int i = 0; i < count * 2; ++i) stereo[i] += from[i];
        else if (gain != 0.0f)
            for (int i = 0; i < count * 2; ++i) stereo[i] += from[i] * gain;
        voice.position += count;
        if (voice.position * 2 >= int64_t(samples.size())) voice.samples = nullptr;
    }
}

// On the rendering thread: takes the synth once its font has loaded, and starts the music
// asked for meanwhile from its start.
void takeLoadedFont(SoundEngine* engine) {
    if (engine->synth || !engine->fontLoad) return;
    if (engine->fontLoad->state.load(std::memory_order_acquire) != FontLoadState::Ready) return;
    engine->synth = engine->fontLoad->synth;
    engine->fontTakenAt = engine->now;
    const int32_t cue = engine->pendingMusic;
    engine->pendingMusic = -1;
    if (cue >= 0) sequencerStart(engine->sequencer, engine->synth, *engine->pieces[cue], cue, engine->now);
}

}  // namespace

SoundEngine* createSoundEngine(const char* soundFontPath, const char* dataDir, std::string* error,
                               FontLoading loading) {
    // Warnings go nowhere: a missing preset is not worth a line on stderr each time.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);

    if (!soundFontPath || !*soundFontPath || !isSoundFontFile(soundFontPath)) {
        setError(error, "no usable sound font");
        return nullptr;
    }
    SoundEngine* engine = new SoundEngine;
    // The music first: the font loads only the presets it selects.
    for (int32_t cue = 0; cue < SoundCue::Count; ++cue) {
        const CueInfo& info = kCueTable[cue];
        std::string path = std::string(dataDir) + "/" + info.file;
        std::string why;
        bool ok;
        if (info.music) {
            MidiFile file;
            ok = readMidiFile(path, file, &why);
            if (ok) engine->pieces[cue] = new MusicPiece(buildMusicPiece(file, info));
            else if (why.rfind(path, 0) != 0) why = path + ": " + why;  // parse errors lack the name
        } else {
            engine->effects[cue] = new std::vector<float>;
            ok = loadEffectFile(path, *engine->effects[cue], &why);
        }
        if (!ok) {
            setError(error, why);
            destroySoundEngine(engine);
            return nullptr;
        }
    }
    engine->settings = new_fluid_settings();
    fluid_settings_setnum(engine->settings, "synth.sample-rate", kOutputRate);
    // The music plays dry: no reverb or chorus tail outlives a stop, so a stopped
    // or finished piece falls to exact silence.
    fluid_settings_setint(engine->settings, "synth.reverb.active", 0);
    fluid_settings_setint(engine->settings, "synth.chorus.active", 0);
    fluid_settings_setnum(engine->settings, "synth.gain", 0.5);
    fluid_settings_setint(engine->settings, "synth.polyphony", 128);
    fluid_settings_setint(engine->settings, "synth.cpu-cores", 1);
    // Only the samples of the music's presets are read: a big font then costs a fraction of its
    // size in memory and load time.
    fluid_settings_setint(engine->settings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t* synth = new_fluid_synth(engine->settings);
    if (!synth) {
        setError(error, "cannot create the synthesizer");
        destroySoundEngine(engine);
        return nullptr;
    }
    // A big font takes seconds: it loads beside the first frames.
    engine->fontLoad = new SoundFontLoad;
    engine->fontLoad->path = soundFontPath;
    std::vector<const MusicPiece*> music(engine->pieces, engine->pieces + kMusicCueCount);
    engine->fontLoad->presets = presetsOfMusic(music);
    if (!startSoundFontLoad(engine->fontLoad, synth, engine->settings)) {
        delete engine->fontLoad;
        engine->fontLoad = nullptr;
        delete_fluid_synth(synth);
        setError(error, std::string("cannot start loading the sound font ") + soundFontPath);
        destroySoundEngine(engine);
        return nullptr;
    }
    if (loading == FontLoading::Now && !engineWaitForFont(engine, error)) {
        destroySoundEngine(engine);
        return nullptr;
    }
    return engine;
}

FontLoadState engineFontState(const SoundEngine* engine) {
    return engine->fontLoad ? engine->fontLoad->state.load(std::memory_order_acquire) : FontLoadState::Ready;
}

bool engineWaitForFont(SoundEngine* engine, std::string* error) {
    if (engine->fontLoad && waitForSoundFontLoad(engine->fontLoad) == FontLoadState::Failed)
        return setError(error, engine->fontLoad->error);
    takeLoadedFont(engine);
    return true;
}

void engineReleaseSounds(SoundEngine* engine) {
    for (int32_t cue = 0; cue < SoundCue::Count; ++cue) {
        delete engine->pieces[cue];
        engine->pieces[cue] = nullptr;
        delete engine->effects[cue];
        engine->effects[cue] = nullptr;
    }
}

void destroySoundEngine(SoundEngine* engine) {
    if (!engine) return;
    engineStopAll(engine);
    engineReleaseSounds(engine);
    // A load under way is cancelled; the synth is freed whether its font loaded or not.
    fluid_synth_t* synth = engine->synth;
    if (engine->fontLoad) {
        endSoundFontLoad(engine->fontLoad);
        synth = engine->fontLoad->synth;
        delete engine->fontLoad;
    }
    if (synth) delete_fluid_synth(synth);
    if (engine->settings) delete_fluid_settings(engine->settings);
    delete engine;
}

bool engineHandleCue(SoundEngine* engine, int32_t cue) {
    if (!engine || cue < 0 || cue >= SoundCue::Count) return false;
    if (cue < kMusicCueCount) {
        if (!engine->pieces[cue]) return false;
        if (!engine->synth) {  // the font is still loading: this piece starts when it is there
            engine->pendingMusic = cue;
            return true;
        }
        // Stops whatever music plays, this piece too, and starts from the start point.
        sequencerStart(engine->sequencer, engine->synth, *engine->pieces[cue], cue, engine->now);
        return true;
    }
    if (!engine->effects[cue]) return false;
    startEffect(engine, cue);
    return true;
}

void engineStopMusic(SoundEngine* engine, int32_t cue) {
    if (engine && engine->pendingMusic == cue) engine->pendingMusic = -1;
    if (engine && engine->synth && engine->sequencer.piece && engine->sequencer.cue == cue)
        sequencerStop(engine->sequencer, engine->synth);
}

void engineStopAll(SoundEngine* engine) {
    engine->pendingMusic = -1;
    if (engine->synth) sequencerStop(engine->sequencer, engine->synth);
    for (EffectVoice& voice : engine->voices) voice.samples = nullptr;
}

int32_t enginePlayingMusic(const SoundEngine* engine) {
    return engine->synth ? engine->sequencer.cue : engine->pendingMusic;
}

float volumeGain(int32_t step) {
    if (step >= kFullVolume) return 1.0f;
    if (step <= 0) return 0.0f;
    return static_cast<float>(std::pow(10.0, -2.0 * (kFullVolume - step) / 20.0));
}

void engineSetVolumes(SoundEngine* engine, int32_t musicStep, int32_t effectsStep) {
    if (!engine) return;
    engine->musicGain.store(volumeGain(musicStep), std::memory_order_relaxed);
    engine->effectsGain.store(volumeGain(effectsStep), std::memory_order_relaxed);
}

void engineMix(SoundEngine* engine, float* stereo, int frames) {
    takeLoadedFont(engine);
    int done = 0;
    if (!engine->synth) {  // no music before the font is there; the effects need none
        std::fill(stereo, stereo + 2 * frames, 0.0f);
        engine->now += frames;
        done = frames;
    }
    while (done < frames) {
        sequencerProcess(engine->sequencer, engine->synth, engine->now);
        int64_t due = sequencerNextDue(engine->sequencer);
        int64_t chunk = frames - done;
        if (due - engine->now < chunk) chunk = due - engine->now;
        if (chunk < 1) chunk = 1;
        fluid_synth_write_float(engine->synth, int(chunk), stereo, 2 * done, 2, stereo, 2 * done + 1, 2);
        done += int(chunk);
        engine->now += chunk;
    }
    applyGain(stereo, frames, engine->musicGain.load(std::memory_order_relaxed));
    mixEffects(engine, stereo, frames);
}

void engineRender(SoundEngine* engine, float* stereo, int frames) {
    engineMix(engine, stereo, frames);
    limitPeaks(engine->limiter, stereo, frames);
}

bool enginePostCommand(SoundEngine* engine, SoundCommand command) {
    uint32_t written = engine->commandsWritten.load(std::memory_order_relaxed);
    uint32_t read = engine->commandsRead.load(std::memory_order_acquire);
    if (written - read >= uint32_t(kCommandQueueSize)) return false;
    engine->commands[written % kCommandQueueSize] = command;
    engine->commandsWritten.store(written + 1, std::memory_order_release);
    return true;
}

void engineApplyCommands(SoundEngine* engine) {
    uint32_t read = engine->commandsRead.load(std::memory_order_relaxed);
    uint32_t written = engine->commandsWritten.load(std::memory_order_acquire);
    for (; read != written; ++read) {
        const SoundCommand& command = engine->commands[read % kCommandQueueSize];
        switch (command.kind) {
            case SoundCommandKind::PlayCue: engineHandleCue(engine, command.cue); break;
            case SoundCommandKind::StopMusic: engineStopMusic(engine, command.cue); break;
            case SoundCommandKind::StopAll: engineStopAll(engine); break;
        }
    }
    engine->commandsRead.store(read, std::memory_order_release);
}
