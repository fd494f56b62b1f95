// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Music rendered once into the cache against the live synth, over two loops of every piece with
// effects mixed in: the same samples to the first loop end, then (the repeated pass kept in 16
// bits) a difference under -60 dBFS. A later engine plays the files without loading the font;
// a cache that cannot be written, has no room or is damaged leaves the music as the live synth
// plays it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "sound/music_cache.h"
#include "sound/music_render.h"
#include "sound/sound_engine.h"
#include "tests/sound/engine_support.h"

namespace {

struct TempDir {
    std::string path;
    TempDir() {
        char name[] = "/tmp/pimble-music-cache-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        FILE* list = popen(("ls -A '" + path + "/music' 2>/dev/null").c_str(), "r");
        char line[512];
        while (list && std::fgets(line, sizeof line, list)) names.emplace_back(line, std::strlen(line) - 1);
        if (list) pclose(list);
        return names;
    }
};

EnginePtr makeCachedEngine(const std::string& cacheDir) {
    std::string error;
    SoundEngine* engine =
        createSoundEngine(findSoundFont().c_str(), PIMBLE_RUN_DIR, &error, FontLoading::Now, cacheDir.c_str());
    EXPECT_NE(engine, nullptr) << error;
    return EnginePtr(engine);
}

// The piece of `cue` from its cue on, through the master limiter, with an effect every 1.9 s
// (each of them in turn), in buffers of 1024 frames as the device asks.
std::vector<float> play(SoundEngine* engine, int32_t cue, int64_t frames) {
    engineHandleCue(engine, cue);
    std::vector<float> out(size_t(frames) * 2);
    int32_t effect = kMusicCueCount;
    int64_t nextEffect = kOutputRate / 2;
    for (int64_t at = 0; at < frames; at += 1024) {
        if (at >= nextEffect) {
            engineHandleCue(engine, effect);
            effect = effect + 1 < SoundCue::Count ? effect + 1 : kMusicCueCount;
            nextEffect += kOutputRate * 19 / 10;
        }
        engineRender(engine, out.data() + at * 2, int(std::min<int64_t>(1024, frames - at)));
    }
    return out;
}

// Two hearings of the loop (the intro with the first, a piece that plays once whole).
int64_t twoLoops(const RenderedMusic& music) {
    // The second loop ends where the sequencer, stepped back one loop, meets the loop end again.
    return (music.loops ? pieceDueFrame(music.firstOrigin + music.loopLength, music.loopEndSample)
                        : music.totalFrames) +
           kLimiterLookAhead;
}

double dbfs(double value) { return 20 * std::log10(std::max(value, 1e-12)); }

}  // namespace

TEST(MusicRenderedOnce, PlaysAsTheLiveSynthToTheFirstLoopEndThenWithinMinus60Dbfs) {
    TempDir cache;
    EnginePtr rendered = makeCachedEngine(cache.path + "/music");
    ASSERT_TRUE(rendered);
    ASSERT_TRUE(engineMusicRendered(rendered.get()));
    EXPECT_EQ(rendered->fontLoad->synth, nullptr) << "once all is rendered, the synth and its font go";
    EXPECT_EQ(cache.files().size(), size_t(kMusicCueCount)) << "a file a piece, none left under way";
    rendered.reset();
    for (int32_t cue = 0; cue < kMusicCueCount; ++cue) {
        // Fresh engines, so no limiter or voice remembers the piece before.
        EnginePtr live = makeEngine();
        EnginePtr fromFiles = makeCachedEngine(cache.path + "/music");
        ASSERT_TRUE(live && fromFiles);
        const RenderedMusic& music = *fromFiles->rendered[cue];
        const int64_t frames = twoLoops(music);
        const std::vector<float> heard = play(fromFiles.get(), cue, frames);
        const std::vector<float> expected = play(live.get(), cue, frames);
        // Everything is kLimiterLookAhead frames late at the output.
        const int64_t exactEnd = music.exactFrames + kLimiterLookAhead;
        int64_t firstDifferent = -1;
        double peak = 0, sum = 0;
        for (int64_t i = 0; i < 2 * frames; ++i) {
            const double difference = double(heard[size_t(i)]) - double(expected[size_t(i)]);
            if (difference != 0 && firstDifferent < 0) firstDifferent = i / 2;
            peak = std::max(peak, std::fabs(difference));
            sum += difference * difference;
        }
        const int64_t sameTo = firstDifferent < 0 ? frames : firstDifferent;
        EXPECT_GE(sameTo, exactEnd) << "cue " << cue << ": bit for bit to the loop end";
        std::printf(
            "cue %d: %lld frames, the same to frame %lld (loop end %lld); residual peak %.1f dBFS, rms %.1f dBFS\n",
            cue, (long long)frames, (long long)sameTo, (long long)exactEnd, dbfs(peak),
            dbfs(std::sqrt(sum / double(2 * frames))));
        EXPECT_LE(dbfs(peak), -60.0) << "cue " << cue;
    }
}

TEST(MusicRenderedOnce, ALaterStartPlaysTheFilesWithoutLoadingTheFont) {
    TempDir cache;
    std::vector<float> first;
    {
        EnginePtr rendering = makeCachedEngine(cache.path + "/music");
        ASSERT_TRUE(rendering);
        first = play(rendering.get(), SoundCue::StageMusic1, 3 * kOutputRate);
    }
    EnginePtr later = makeCachedEngine(cache.path + "/music");
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->fontLoad->fontRead) << "no font loaded";
    EXPECT_EQ(later->fontLoad->synth, nullptr);
    EXPECT_EQ(later->synth, nullptr);
    EXPECT_TRUE(engineMusicRendered(later.get()));
    EXPECT_EQ(play(later.get(), SoundCue::StageMusic1, 3 * kOutputRate), first);
}

namespace {

// A cache that failed leaves the music live: the same samples as an engine without a cache.
void expectLive(SoundEngine* engine, const char* why) {
    EnginePtr live = makeEngine();
    ASSERT_TRUE(live);
    for (int32_t cue : {int32_t(SoundCue::TitleMusic), int32_t(SoundCue::StageMusic2)})
        EXPECT_EQ(play(engine, cue, 2 * kOutputRate), play(live.get(), cue, 2 * kOutputRate)) << why << ", cue " << cue;
    EXPECT_TRUE(engine->fontLoad->fontRead) << why;
    EXPECT_NE(engine->fontLoad->synth, nullptr) << why << ": the synth stays for the live music";
}

}  // namespace

TEST(MusicRenderedOnce, ACacheThatCannotBeWrittenLeavesTheMusicLive) {
    TempDir cache;
    const std::string file = cache.path + "/a-file";
    std::ofstream(file) << "not a directory";
    EnginePtr engine = makeCachedEngine(file + "/music");
    ASSERT_TRUE(engine);
    for (int32_t cue = 0; cue < kMusicCueCount; ++cue) EXPECT_EQ(engine->rendered[cue], nullptr);
    expectLive(engine.get(), "no directory");
}

TEST(MusicRenderedOnce, ACacheWithNoRoomLeavesTheMusicLiveAndNoFileBehind) {
    // A file size limit stands in for a full disk: taking the room fails alike, with EFBIG.
    TempDir cache;
    struct rlimit before {};
    getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit small = before;
    small.rlim_cur = 1 << 20;  // 1 MB: less than any piece needs
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EnginePtr engine = makeCachedEngine(cache.path + "/music");
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(engine);
    EXPECT_TRUE(cache.files().empty()) << "no file left, not even one under way";
    expectLive(engine.get(), "no room");
}

TEST(MusicRenderedOnce, ADamagedFileIsNeverPlayedAndIsRenderedAnew) {
    TempDir cache;
    const std::string dir = cache.path + "/music";
    std::string path;
    {
        EnginePtr rendering = makeCachedEngine(dir);
        ASSERT_TRUE(rendering);
        path = rendering->cached[SoundCue::StageMusic2]->path;
    }
    struct Damage {
        const char* what;
        off_t at;  // from the end when negative
        bool truncate;
    };
    for (const Damage& damage : {Damage{"a frame changed", 4096 + 1000, false}, Damage{"cut short", -2, true}}) {
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        if (damage.truncate) {
            ASSERT_EQ(truncate(path.c_str(), info.st_size + damage.at), 0);
        } else {
            std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
            file.seekg(damage.at >= 0 ? damage.at : info.st_size + damage.at);
            const char byte = char(file.get() ^ 0x10);
            file.seekp(damage.at >= 0 ? damage.at : info.st_size + damage.at);
            file.put(byte);
        }
        CachedMusic probe;
        EnginePtr engine = makeCachedEngine(dir);
        ASSERT_TRUE(engine);
        EXPECT_TRUE(engine->fontLoad->fontRead) << damage.what << ": the font loads to render it again";
        EnginePtr live = makeEngine();
        ASSERT_TRUE(live);
        EXPECT_EQ(play(engine.get(), SoundCue::StageMusic2, 2 * kOutputRate),
                  play(live.get(), SoundCue::StageMusic2, 2 * kOutputRate))
            << damage.what;
        EXPECT_TRUE(openCachedMusic(probe, path, engine->cached[SoundCue::StageMusic2]->key,
                                    musicTimesOf(*engine->pieces[SoundCue::StageMusic2])))
            << damage.what << ": the file is whole again";
        closeCachedMusic(probe);
    }
}

TEST(MusicRenderedOnce, FilesOfOtherKeysAndDeadRendersGoTheRestStays) {
    TempDir cache;
    const std::string dir = cache.path + "/music";
    mkdir(dir.c_str(), 0755);
    struct Entry {
        const char* name;
        long ageSeconds;
        bool stays;
    };
    const Entry entries[] = {
        {"0123456789abcdef.pcm", 0, false},            // another font's or program's
        {"0123456789abcdef.pcm.Ab12Cd", 3600, false},  // a render that died an hour ago
        {"0123456789abcdef.pcm.Xy34Zw", 0, true},      // a render under way now
        {"notes.txt", 3600, true},                     // not ours
        {"0123456789ABCDEF.pcm", 3600, true},          // not a name we make
    };
    for (const Entry& entry : entries) {
        const std::string path = dir + "/" + entry.name;
        std::ofstream(path) << "x";
        const time_t when = time(nullptr) - entry.ageSeconds;
        struct timespec times[2] = {{when, 0}, {when, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    EnginePtr engine = makeCachedEngine(dir);
    ASSERT_TRUE(engine);
    for (const Entry& entry : entries)
        EXPECT_EQ(access((dir + "/" + entry.name).c_str(), F_OK) == 0, entry.stays) << entry.name;
    for (int32_t cue = 0; cue < kMusicCueCount; ++cue)
        EXPECT_EQ(access(engine->cached[cue]->path.c_str(), F_OK), 0) << "cue " << cue << "'s own file stays";
}
