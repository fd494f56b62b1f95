// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Plays a recording back through the platform seams: the loop runs as usual, and every
// pass reads the message step, the active flag, the clock, the keys and the joystick that
// the recorded pass read. Drawing and sound stay whatever the platform provides.
#pragma once

#include <cstddef>
#include <functional>

#include "core/platform.h"
#include "game/recording.h"

class PassPlayer {
  public:
    explicit PassPlayer(const Recording& recording) : recording_(recording) {}

    // Real window messages, taken (and otherwise ignored) before every pass; a quit among
    // them stops the playback. None when unset.
    std::function<PumpResult()> outsideMessages;
    // Called as the game reads the clock, with the recorded milliseconds since the start, so
    // the window can keep pace with the recording. Unset: as fast as the loop runs.
    std::function<void(uint64_t recordedMs)> pace;

    // Puts the recorded start state in place (the recording was checked when loaded) and
    // takes over the seams. The loop then ends by itself after the last recorded pass.
    void attach();
    void detach();

    size_t passesPlayed() const { return next_; }
    // The recorded clock's time the passes played so far moved the game by.
    uint64_t playedMilliseconds() const { return elapsedMs_; }
    // The same for the next pass too, once it has run: when a player in real time plays it.
    uint64_t nextPassMilliseconds() const {
        return elapsedMs_ + (next_ < recording_.passes.size() ? recording_.passes[next_].intervalMs : 0);
    }
    bool stoppedOutside() const { return stopped_; }
    bool playedToTheEnd() const { return !stopped_ && next_ == recording_.passes.size(); }

  private:
    const Recording& recording_;
    Platform inner_;
    bool attached_ = false;
    size_t next_ = 0;
    RecordedPass current_;
    bool tickAdvanced_ = false;
    bool stopped_ = false;
    uint32_t tick_ = 0;
    uint64_t elapsedMs_ = 0;
};
