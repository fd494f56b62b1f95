// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Records every game played: from the pass that starts it on the title to the pass that
// brings the title back, or to the end of the loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/game_state.h"
#include "game/pass_recorder.h"
#include "game/recording.h"

class GameRecorder {
  public:
    explicit GameRecorder(std::string recordedBy) : recordedBy_(std::move(recordedBy)) {}

    // Called as a game starts: may open the writer's file; false leaves this game unrecorded.
    std::function<bool(RecordingWriter&)> openRecording;
    // Called once the recording is complete; `written` is false when the file could not be written.
    std::function<void(RecordingWriter&, int32_t finalScore, bool written)> recordingDone;

    void attach();
    // The loop has ended: the game under way, if any, ends with it.
    void detach();
    bool recording() const { return writer_ != nullptr; }
    // The recording under way; null when none is.
    const RecordingWriter* writer() const { return writer_.get(); }
    // The highest stage the game being recorded (or the one just finished) reached.
    int32_t stageReached() const { return stageReached_; }

  private:
    void passStarts(const RecordedPass* previous);
    void finish();

    std::string recordedBy_;
    PassRecorder passes_;
    std::unique_ptr<RecordingWriter> writer_;
    bool startCandidate_ = false;
    int32_t stageReached_ = 0;
    GameState passStartState_;
};
