// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sound/sound_engine.h"

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "sound/effect_file.h"
#include "sound/midi_file.h"
#include "sound/music_presets.h"
#include "sound/music_render.h"

namespace {

bool setError(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
}

// On the rendering thread: takes the synth once its font has loaded, and starts the music
// asked for meanwhile from its start.
void takeLoadedFont(SoundEngine* engine) {
    if (engine->synth || !engine->fontLoad) return;
    if (engine->fontLoad->state.load(std::memory_order_acquire) != FontLoadState::Ready) return;
    engine->synth = engine->fontLoad->synth;
    engine->fontTakenAt = engine->now;
    if (!engine->synth) return;  // every piece rendered: the synth and its font are gone
    const int32_t cue = engine->pendingMusic;
    engine->pendingMusic = -1;
    if (cue >= 0) sequencerStart(engine->sequencer, engine->synth, *engine->pieces[cue], cue, engine->now);
}

// The cache's files for every piece: those that look whole are read through on the loading
// thread before they play, the others made (with all their room) to be rendered once the font is
// in. A piece without a file plays live.
void openMusicCache(SoundEngine* engine, const std::string& dir, const std::string& fontPath) {
    mkdir(dir.c_str(), 0755);
    uint64_t keys[kMusicCueCount];
    for (int32_t cue = 0; cue < kMusicCueCount; ++cue)
        keys[cue] = musicRenderKey(*engine->pieces[cue], kCueTable[cue], fontPath, engine->settings);
    pruneMusicCache(dir, std::vector<uint64_t>(keys, keys + kMusicCueCount));
    for (int32_t cue = 0; cue < kMusicCueCount; ++cue) {
        const MusicPiece& piece = *engine->pieces[cue];
        const uint64_t key = keys[cue];
        const std::string path = cachedMusicPath(dir, key);
        CachedMusic* cached = new CachedMusic;
        if (openCachedMusic(*cached, path, key, musicTimesOf(piece))) {
            engine->rendered[cue] = &cached->music;
            engine->verifying[cue] = true;
        } else if (createCachedMusic(*cached, path, key, musicTimesOf(piece))) {
            engine->rendered[cue] = &cached->music;
            engine->rendering[cue] = true;
        } else {
            delete cached;
            continue;
        }
        engine->cached[cue] = cached;
    }
}

bool anyToRender(const SoundEngine* engine) {
    return std::any_of(engine->rendering, engine->rendering + kMusicCueCount, [](bool to) { return to; });
}

bool anyLive(const SoundEngine* engine) {
    for (int32_t cue = 0; cue < kMusicCueCount; ++cue)
        if (!engine->rendered[cue] || engine->rendered[cue]->abandoned.load(std::memory_order_relaxed)) return true;
    return false;
}

bool anyCached(const SoundEngine* engine) {
    return std::any_of(engine->cached, engine->cached + kMusicCueCount, [](const CachedMusic* c) { return c; });
}

// On the loading thread, first: the files found read through (a damaged one made anew, to be
// rendered). The font is needed only for music to render or to play live.
bool verifyMusicCache(SoundFontLoad* load, void* argument) {
    SoundEngine* engine = static_cast<SoundEngine*>(argument);
    for (int32_t cue = 0; cue < kMusicCueCount; ++cue) {
        if (!engine->verifying[cue] || load->cancelled.load(std::memory_order_relaxed)) continue;
        CachedMusic& cached = *engine->cached[cue];
        if (verifyCachedMusic(cached)) continue;
        if (remakeCachedMusic(cached)) engine->rendering[cue] = true;
        else cached.music.abandoned.store(true, std::memory_order_release);
    }
    return load->cancelled.load(std::memory_order_relaxed) || anyToRender(engine) || anyLive(engine);
}

// On the loading thread, once the font is in: every piece still to render, in cue order (the
// title's first), each with a synth of its own borrowing the font. Only the title's presets are
// read by then, so its music starts without waiting for the others'. Then, unless some piece
// has to play live, the synth and its font go. False when the other presets cannot be read.
bool renderMusicOnce(SoundFontLoad* load, void* argument) {
    SoundEngine* engine = static_cast<SoundEngine*>(argument);
    fluid_sfont_t* font = fluid_synth_get_sfont(load->synth, 0);
    for (int32_t cue = 0; cue < kMusicCueCount; ++cue) {
        if (!engine->rendering[cue]) continue;
        if (cue != SoundCue::TitleMusic && !pinRemainingPresets(load)) return false;
        CachedMusic& cached = *engine->cached[cue];
        if (!font || !renderMusicPiece(cached, *engine->pieces[cue], cue, engine->settings, font, &load->cancelled)) {
            if (load->cancelled.load(std::memory_order_relaxed)) return true;
            cached.music.abandoned.store(true, std::memory_order_release);
            continue;
        }
        finishCachedMusic(cached);  // kept for the next start if it can be; played from either way
    }
    if (anyLive(engine)) return true;
    delete_fluid_synth(load->synth);
    load->synth = nullptr;
    malloc_trim(0);  // the font's many small blocks, back to the system rather than kept for later
    return true;
}

SoundEngine* engineOf(SoundMixer* mixer) { return static_cast<SoundEngine*>(mixer); }

bool startLiveMusic(SoundMixer* mixer, int32_t cue) {
    SoundEngine* engine = engineOf(mixer);
    if (!engine->pieces[cue]) return false;
    if (!engine->synth) {  // the font is still loading: this piece starts when it is there
        engine->pendingMusic = cue;
        return true;
    }
    // Stops whatever music plays, this piece too, and starts from the start point.
    sequencerStart(engine->sequencer, engine->synth, *engine->pieces[cue], cue, engine->now);
    return true;
}

void stopLiveMusic(SoundMixer* mixer, int32_t cue) {
    SoundEngine* engine = engineOf(mixer);
    if (engine->pendingMusic == cue) engine->pendingMusic = -1;
    if (engine->synth && engine->sequencer.piece && engine->sequencer.cue == cue)
        sequencerStop(engine->sequencer, engine->synth);
}

void stopAllLiveMusic(SoundMixer* mixer) {
    SoundEngine* engine = engineOf(mixer);
    engine->pendingMusic = -1;
    if (engine->synth) sequencerStop(engine->sequencer, engine->synth);
}

int32_t liveMusicPlaying(const SoundMixer* mixer) {
    const SoundEngine* engine = static_cast<const SoundEngine*>(mixer);
    return engine->synth ? engine->sequencer.cue : engine->pendingMusic;
}

// The synth's output, its calls cut where the sequencer has something to send.
void writeLiveMusic(SoundMixer* mixer, float* stereo, int frames) {
    SoundEngine* engine = engineOf(mixer);
    takeLoadedFont(engine);
    if (!engine->synth) {  // no music before the font is there; the effects need none
        std::fill(stereo, stereo + 2 * frames, 0.0f);
        return;
    }
    int done = 0;
    while (done < frames) {
        const int64_t now = engine->now + done;
        sequencerProcess(engine->sequencer, engine->synth, now);
        int64_t due = sequencerNextDue(engine->sequencer);
        int64_t chunk = frames - done;
        if (due - now < chunk) chunk = due - now;
        if (chunk < 1) chunk = 1;
        fluid_synth_write_float(engine->synth, int(chunk), stereo, 2 * done, 2, stereo, 2 * done + 1, 2);
        done += int(chunk);
    }
}

}  // namespace

SoundEngine* createSoundEngine(const char* soundFontPath, const char* dataDir, std::string* error, FontLoading loading,
                               const char* musicCacheDir) {
    // Warnings go nowhere: a missing preset is not worth a line on stderr each time.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);

    if (!soundFontPath || !*soundFontPath || !isSoundFontFile(soundFontPath)) {
        setError(error, "no usable sound font");
        return nullptr;
    }
    SoundEngine* engine = new SoundEngine;
    engine->live = {startLiveMusic, stopLiveMusic, stopAllLiveMusic, liveMusicPlaying, writeLiveMusic};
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
    if (musicCacheDir && *musicCacheDir) openMusicCache(engine, musicCacheDir, soundFontPath);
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
    engine->fontLoad->firstPresets = presetsOfMusic({engine->pieces[SoundCue::TitleMusic]});
    if (anyCached(engine)) {
        engine->fontLoad->beforeLoad = verifyMusicCache;
        engine->fontLoad->afterLoad = renderMusicOnce;
        engine->fontLoad->hookArgument = engine;
    }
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

bool engineMusicRendered(const SoundEngine* engine) {
    for (const CachedMusic* cached : engine->cached)
        if (!cached || cached->music.framesReady.load(std::memory_order_acquire) != cached->music.totalFrames)
            return false;
    return true;
}

void engineForgetPlayedMusic(SoundEngine* engine) {
    // About once a second: the pages of a second of music cost less than the calls.
    if (engine->now - engine->pagesForgottenAt < kOutputRate) return;
    engine->pagesForgottenAt = engine->now;
    for (const CachedMusic* cached : engine->cached)
        if (cached) forgetCachedPages(*cached);
}

void engineReleaseSounds(SoundEngine* engine) {
    // The loading thread may still render from the pieces: it stops first.
    if (engine->fontLoad && anyCached(engine)) endSoundFontLoad(engine->fontLoad);
    engine->playback = MusicPlayback{};
    for (int32_t cue = 0; cue < kMusicCueCount; ++cue) {
        engine->rendered[cue] = nullptr;
        if (engine->cached[cue]) closeCachedMusic(*engine->cached[cue]);
        delete engine->cached[cue];
        engine->cached[cue] = nullptr;
        engine->rendering[cue] = false;
        engine->verifying[cue] = false;
    }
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

bool engineHandleCue(SoundEngine* engine, int32_t cue) { return mixerHandleCue(engine, cue); }

void engineStopMusic(SoundEngine* engine, int32_t cue) { mixerStopMusic(engine, cue); }

void engineStopAll(SoundEngine* engine) { mixerStopAll(engine); }

int32_t enginePlayingMusic(const SoundEngine* engine) { return mixerPlayingMusic(engine); }

void engineSetVolumes(SoundEngine* engine, int32_t musicStep, int32_t effectsStep) {
    mixerSetVolumes(engine, musicStep, effectsStep);
}

void engineMix(SoundEngine* engine, float* stereo, int frames) { mixerMix(engine, stereo, frames); }

void engineRender(SoundEngine* engine, float* stereo, int frames) { mixerRender(engine, stereo, frames); }

bool enginePostCommand(SoundEngine* engine, SoundCommand command) { return mixerPostCommand(engine, command); }

void engineApplyCommands(SoundEngine* engine) { mixerApplyCommands(engine); }
