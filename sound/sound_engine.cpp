// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/sound_engine.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/data_file.h"
#include "sound/effect_file.h"
#include "sound/midi_file.h"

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

// FluidSynth opens the font itself, and would wait forever on a FIFO or read a device without
// end: it gets only a regular file of sane size.
bool isSoundFontFile(const std::string& path) {
    size_t size = 0;
    const int fd = openDataFile(path, kSoundFontFileCap, size);
    if (fd < 0) return false;
    close(fd);
    return fluid_is_soundfont(path.c_str());
}

}  // namespace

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

SoundEngine* createSoundEngine(const char* soundFontPath, const char* dataDir, std::string* error) {
    // Warnings go nowhere: a missing preset is not worth a line on stderr each time.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);

    if (!soundFontPath || !*soundFontPath || !isSoundFontFile(soundFontPath)) {
        setError(error, "no usable sound font");
        return nullptr;
    }
    SoundEngine* engine = new SoundEngine;
    engine->settings = new_fluid_settings();
    fluid_settings_setnum(engine->settings, "synth.sample-rate", kOutputRate);
    // The music plays dry: no reverb or chorus tail outlives a stop, so a stopped
    // or finished piece falls to exact silence.
    fluid_settings_setint(engine->settings, "synth.reverb.active", 0);
    fluid_settings_setint(engine->settings, "synth.chorus.active", 0);
    fluid_settings_setnum(engine->settings, "synth.gain", 0.5);
    fluid_settings_setint(engine->settings, "synth.polyphony", 128);
    fluid_settings_setint(engine->settings, "synth.cpu-cores", 1);
    engine->synth = new_fluid_synth(engine->settings);
    if (!engine->synth) {
        setError(error, "cannot create the synthesizer");
        destroySoundEngine(engine);
        return nullptr;
    }
    engine->soundFontId = fluid_synth_sfload(engine->synth, soundFontPath, 1);
    if (engine->soundFontId == FLUID_FAILED) {
        setError(error, std::string("cannot load the sound font ") + soundFontPath);
        destroySoundEngine(engine);
        return nullptr;
    }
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
    return engine;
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
    if (engine->synth) engineStopAll(engine);
    engineReleaseSounds(engine);
    if (engine->synth) delete_fluid_synth(engine->synth);
    if (engine->settings) delete_fluid_settings(engine->settings);
    delete engine;
}

bool engineHandleCue(SoundEngine* engine, int32_t cue) {
    if (!engine || cue < 0 || cue >= SoundCue::Count) return false;
    if (cue < kMusicCueCount) {
        if (!engine->pieces[cue]) return false;
        // Stops whatever music plays, this piece too, and starts from the start point.
        sequencerStart(engine->sequencer, engine->synth, *engine->pieces[cue], cue, engine->now);
        return true;
    }
    if (!engine->effects[cue]) return false;
    startEffect(engine, cue);
    return true;
}

void engineStopMusic(SoundEngine* engine, int32_t cue) {
    if (engine && engine->sequencer.piece && engine->sequencer.cue == cue)
        sequencerStop(engine->sequencer, engine->synth);
}

void engineStopAll(SoundEngine* engine) {
    sequencerStop(engine->sequencer, engine->synth);
    for (EffectVoice& voice : engine->voices) voice.samples = nullptr;
}

int32_t enginePlayingMusic(const SoundEngine* engine) { return engine->sequencer.cue; }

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
    int done = 0;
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
