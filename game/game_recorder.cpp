// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "game/game_recorder.h"

#include <algorithm>

#include "game/state_digest.h"
#include "game/state_snapshot.h"

void GameRecorder::attach() {
    passes_.onPassStart = [this](const RecordedPass* previous) { passStarts(previous); };
    passes_.attach();
}

void GameRecorder::detach() {
    passes_.detach();
    if (writer_) finish();
}

void GameRecorder::passStarts(const RecordedPass* previous) {
    if (previous && writer_) {
        writer_->add(*previous);
        stageReached_ = std::max(stageReached_, game.stage);
        // Back on the title: the fade-out that brought it there has ended.
        if (game.scene == Scene::Title && game.fadeState != FadeState::FadeOut) finish();
    } else if (previous && startCandidate_ && game.fadeState == FadeState::FadeOut && game.nextScene == Scene::Play) {
        // That pass started a game: the recording begins with the state it started from.
        writer_ = std::make_unique<RecordingWriter>();
        if (openRecording && !openRecording(*writer_)) {
            writer_.reset();
        } else {
            writer_->begin(passStartState_.randomState, recordedBy_, encodeStartState(passStartState_));
            writer_->add(*previous);
            stageReached_ = game.stage;
        }
    }
    // Only a pass on the title with no fade running can start a game; keep the state it starts from.
    startCandidate_ = !writer_ && game.scene == Scene::Title && game.fadeState == FadeState::NoFade;
    if (startCandidate_) passStartState_ = game;
}

void GameRecorder::finish() {
    const int32_t score = game.score;
    const bool written = writer_->finish(gameStateDigest(), score);
    if (recordingDone) recordingDone(*writer_, score, written);
    writer_.reset();
}
