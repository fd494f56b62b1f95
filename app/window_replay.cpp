// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/window_replay.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "app/game_window.h"
#include "core/game_state.h"
#include "game/frame_driver.h"
#include "game/pass_player.h"
#include "game/recording.h"
#include "game/state_digest.h"
#include "rules/high_score.h"

namespace {

// Keeps the replay on the recording's clock; real messages are taken while it waits, so
// Escape and the close box answer even during a long recorded pause.
class Pacer {
  public:
    explicit Pacer(int speed) : speed_(std::max(1, speed)) {}

    PumpResult takeMessage() {
        const PumpResult result = pumpOneEvent();
        if (result == PumpResult::Quit) quit_ = true;
        return result;
    }

    void waitFor(uint64_t recordedMs) {
        const uint64_t now = SDL_GetTicks64();
        const uint64_t wanted = recordedMs / speed_;
        if (!started_) {
            started_ = true;
            origin_ = now - wanted;
        }
        // Behind by more than a moment (a slow frame, a busy machine): go on from here
        // rather than rushing to catch up.
        if (now > origin_ + wanted + 250) origin_ = now - wanted;
        // The recording alone decides whether the window counts as active.
        const uint8_t active = game.appActive;
        while (!quit_ && SDL_GetTicks64() < origin_ + wanted) {
            // Only Handled means more may wait: after an end signal the pump answers Quit on
            // every call, never NoMessage.
            while (takeMessage() == PumpResult::Handled) {
            }
            const uint64_t left = origin_ + wanted - std::min(origin_ + wanted, SDL_GetTicks64());
            if (left > 0) SDL_Delay(static_cast<uint32_t>(std::min<uint64_t>(left, 10)));
        }
        game.appActive = active;
    }

    bool quit() const { return quit_; }

  private:
    uint64_t speed_;
    bool started_ = false;
    bool quit_ = false;
    uint64_t origin_ = 0;
};

}  // namespace

int playRecordingInWindow(const Recording& recording, const std::string& path, int speed) {
    allowHighScoreSaving(false);
    Pacer pacer(speed);
    PassPlayer player(recording);
    player.outsideMessages = [&pacer] { return pacer.quit() ? PumpResult::Quit : pacer.takeMessage(); };
    player.pace = [&pacer](uint64_t recordedMs) { pacer.waitFor(recordedMs); };
    player.attach();
    while (runLoopPass()) {
    }
    player.detach();

    const size_t total = recording.passes.size();
    if (!player.playedToTheEnd()) {
        std::fprintf(stderr, "pimbleroo: replay of %s stopped at pass %zu of %zu; nothing compared\n", path.c_str(),
                     player.passesPlayed(), total);
        return ReplayStatus::Match;
    }
    if (!recording.complete) {
        std::fprintf(stderr, "pimbleroo: replay of %s: %s\n", path.c_str(),
                     cutShortReplayLine(total, player.playedMilliseconds()).c_str());
        return ReplayStatus::CutShort;
    }
    const uint64_t digest = gameStateDigest();
    if (digest == recording.finalDigest) {
        std::fprintf(stderr, "pimbleroo: replay of %s: final state matches the recording (%zu passes)\n", path.c_str(),
                     total);
        return ReplayStatus::Match;
    }
    std::fprintf(stderr,
                 "pimbleroo: replay of %s: final state %016llx does not match the recorded %016llx "
                 "(recorded by %s)\n",
                 path.c_str(), static_cast<unsigned long long>(digest),
                 static_cast<unsigned long long>(recording.finalDigest), recording.recordedBy.c_str());
    return ReplayStatus::Mismatch;
}
