// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// How late an effect is, and how often sound wakes threads, on the audio device the game opens
// (its own sound system, title music playing). An effect's latency is from the cue played to the
// hand-over of the device buffer that starts it, plus the limiter's delay and the buffer the
// device reports. Cues are played at random moments, so they fall anywhere between two buffers.
// Wake-ups a second: the program's SDL audio thread, its other threads but the main one (the
// sound server's client thread, the font's loader), and the sound server's threads when
// SOUND_SERVER_PID names it. A benchmark, not a test: it prints figures.
//   effect_latency DATA_DIR [CUES] [DEVICE_FRAMES...]
// DATA_DIR holds the game's sound files (and its music-cache/); the driver is SDL's choice
// (SDL_AUDIODRIVER to name one).
#include <SDL.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/game_state.h"
#include "core/platform.h"
#include "sound/peak_limiter.h"
#include "sound/sound_engine.h"
#include "sound/sound_system.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

long fieldOf(const fs::path& status, const std::string& name) {
    std::ifstream in(status);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name + ":", 0) == 0) return std::atol(line.c_str() + name.size() + 1);
    return 0;
}

std::string threadName(const fs::path& task) {
    std::ifstream in(task / "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

struct Wakeups {
    long audio = 0, others = 0, server = 0;
};

// Voluntary context switches so far: each is a thread going to sleep, and so a wake-up after.
Wakeups countWakeups(pid_t server) {
    Wakeups count;
    const std::string self = std::to_string(getpid());
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
        const long n = fieldOf(task.path() / "status", "voluntary_ctxt_switches");
        if (threadName(task.path()).rfind("SDLAudio", 0) == 0) count.audio += n;
        else if (task.path().filename() != self) count.others += n;
    }
    std::error_code error;
    if (server > 0)
        for (const fs::directory_entry& task :
             fs::directory_iterator("/proc/" + std::to_string(server) + "/task", error))
            count.server += fieldOf(task.path() / "status", "voluntary_ctxt_switches");
    return count;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[size_t(p * double(values.size() - 1) + 0.5)];
}

// One cue played now; the milliseconds until the buffer that starts it went to the device.
double playAndWaitForHandOver(SoundEngine* engine, int32_t cue) {
    const uint32_t posted = engine->commandsWritten.load() + 1;
    const Clock::time_point played = Clock::now();
    playCue(cue);
    while (engine->commandsRead.load() < posted) std::this_thread::sleep_for(std::chrono::microseconds(100));
    // The device is locked while its callback renders: this returns once the buffer is out.
    SDL_LockAudioDevice(engine->device);
    const Clock::time_point handed = Clock::now();
    SDL_UnlockAudioDevice(engine->device);
    return std::chrono::duration<double, std::milli>(handed - played).count();
}

bool measure(const std::string& dataDir, int cues, int32_t frames, pid_t server, std::mt19937& random) {
    const std::string cache = dataDir + "/music-cache";
    const std::string font = findSoundFont();
    if (initSoundFrom(font.c_str(), dataDir.c_str(), fs::is_directory(cache) ? cache.c_str() : nullptr, frames) != 0) {
        std::fprintf(stderr, "effect_latency: no sound with %d frames\n", int(frames));
        return false;
    }
    SoundEngine* engine = game.sound;
    const int32_t reported = soundDeviceFrames();
    const double bufferMs = 1000.0 * (reported + kLimiterLookAhead) / kOutputRate;
    playCue(SoundCue::TitleMusic);
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the font and the music settle

    const Wakeups before = countWakeups(server);
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const Wakeups after = countWakeups(server);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    std::uniform_int_distribution<int> gap(60, 140);
    std::vector<double> latencies;
    for (int i = 0; i < cues; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
        latencies.push_back(playAndWaitForHandOver(engine, SoundCue::CursorMove) + bufferMs);
    }
    releaseSound();
    char serverRate[32] = "-";
    if (server > 0) std::snprintf(serverRate, sizeof serverRate, "%.0f", (after.server - before.server) / seconds);
    std::printf("%9d %9d %9.0f %9.0f %9s %9.1f %9.1f\n", int(frames), int(reported),
                (after.audio - before.audio) / seconds, (after.others - before.others) / seconds, serverRate,
                percentile(latencies, 0.5), percentile(latencies, 1.0));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: effect_latency DATA_DIR [CUES] [DEVICE_FRAMES...]\n");
        return 2;
    }
    const std::string dataDir = argv[1];
    const int cues = argc > 2 ? std::atoi(argv[2]) : 50;
    std::vector<int32_t> sizes;
    for (int i = 3; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes.push_back(kDeviceFrames);
    const char* serverPid = std::getenv("SOUND_SERVER_PID");
    const pid_t server = serverPid ? pid_t(std::atol(serverPid)) : 0;
    std::mt19937 random(20261214);
    std::printf(
        "%d cues; wake-ups a second over 5 s of title music; latency: cue to hand-over, plus %d frames "
        "of limiter and the device's buffer\n",
        cues, int(kLimiterLookAhead));
    std::printf("%9s %9s %9s %9s %9s %9s %9s\n", "asked", "device", "audio", "others", "server", "median", "worst");
    std::printf("%9s %9s %9s %9s %9s %9s %9s\n", "frames", "frames", "thread/s", "/s", "/s", "ms", "ms");
    for (int32_t frames : sizes)
        if (!measure(dataDir, cues, frames, server, random)) return 1;
    return 0;
}
