// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/window_replay.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/event_pump.h"
#include "app/game_clock.h"
#include "core/game_state.h"
#include "game/frame_driver.h"
#include "game/pass_player.h"
#include "game/recording.h"
#include "game/state_digest.h"
#include "rules/high_score.h"

namespace {

// Keeps the replay on the recording's clock.
class Pacer {
  public:
    explicit Pacer(int speed) : speed_(std::max(1, speed)) {}

    // Goes on from where the playback is, at the new pace.
    void setSpeed(int speed) {
        speed_ = std::max(1, speed);
        started_ = false;
    }

    // Milliseconds until the pass recorded at `recordedMs` is due; 0 when it is.
    uint64_t waitBefore(uint64_t recordedMs) {
        const uint64_t now = SDL_GetTicks64();
        const uint64_t wanted = recordedMs / speed_;
        if (!started_) {
            started_ = true;
            origin_ = now - wanted;
        }
        // Behind by more than a moment (a slow frame, a busy machine): go on from here
        // rather than rushing to catch up.
        if (now > origin_ + wanted + 250) origin_ = now - wanted;
        return origin_ + wanted > now ? origin_ + wanted - now : 0;
    }

  private:
    uint64_t speed_;
    bool started_ = false;
    uint64_t origin_ = 0;
};

struct WindowReplay {
    WindowReplay(const Recording& recording, const std::string& path, int speed)
        : recording(recording), path(path), pacer(speed), player(recording) {}
    const Recording& recording;
    std::string path;
    Pacer pacer;
    PassPlayer player;
    bool quit = false;
};
std::unique_ptr<WindowReplay> replay;

}  // namespace

void beginWindowReplay(const Recording& recording, const std::string& path, int speed) {
    allowHighScoreSaving(false);
    replay = std::make_unique<WindowReplay>(recording, path, speed);
    replay->player.outsideMessages = [] { return replay->quit ? PumpResult::Quit : PumpResult::NoMessage; };
    replay->player.attach();
}

bool stepWindowReplay() {
    WindowReplay& r = *replay;
    // Real messages are taken between passes, one a step, so Escape and the close box answer
    // even during a long recorded pause; the recording alone decides whether the window counts
    // as active.
    const uint8_t active = game.appActive;
    const PumpResult outside = pumpOneEvent();
    game.appActive = active;
    if (outside == PumpResult::Quit) r.quit = true;
    if (!r.quit) {
        const uint64_t wait = r.pacer.waitBefore(r.player.nextPassMilliseconds());
        if (wait > 0) {
            if (outside == PumpResult::NoMessage)
                restBetweenPasses(static_cast<uint32_t>(std::min<uint64_t>(wait, 10)));
            return true;
        }
    }
    // The player answers the quit, or the end of the recording, with the loop's quit.
    return runLoopPass();
}

void setWindowReplaySpeed(int speed) {
    if (replay) replay->pacer.setSpeed(speed);
}

bool windowReplayQuit() { return replay && replay->quit; }

int endWindowReplay() {
    WindowReplay& r = *replay;
    r.player.detach();
    const std::string& path = r.path;
    const size_t total = r.recording.passes.size();
    int status = ReplayStatus::Match;
    if (!r.player.playedToTheEnd()) {
        std::fprintf(stderr, "pimbleroo: replay of %s stopped at pass %zu of %zu; nothing compared\n", path.c_str(),
                     r.player.passesPlayed(), total);
    } else if (!r.recording.complete) {
        std::fprintf(stderr, "pimbleroo: replay of %s: %s\n", path.c_str(),
                     cutShortReplayLine(total, r.player.playedMilliseconds()).c_str());
        status = ReplayStatus::CutShort;
    } else if (gameStateDigest() == r.recording.finalDigest) {
        std::fprintf(stderr, "pimbleroo: replay of %s: final state matches the recording (%zu passes)\n", path.c_str(),
                     total);
    } else {
        std::fprintf(stderr,
                     "pimbleroo: replay of %s: final state %016llx does not match the recorded %016llx "
                     "(recorded by %s)\n",
                     path.c_str(), static_cast<unsigned long long>(gameStateDigest()),
                     static_cast<unsigned long long>(r.recording.finalDigest), r.recording.recordedBy.c_str());
        status = ReplayStatus::Mismatch;
    }
    replay.reset();
    return status;
}
