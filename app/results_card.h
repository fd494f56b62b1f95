// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The results card after a game over: what the game came to, where it stands in the records,
// and, for a game among the ten best, its initials chosen arcade style. No window here, so it
// is tested headless.
#pragma once

#include <string>
#include <vector>

#include "game/records.h"
#include "render/sprite_batch.h"

enum class CardPress { Up, Down, Left, Right, Confirm, Skip };

struct ResultsCard {
    bool open = false;
    GameRecord game;  // its initials as chosen so far
    std::string defaultInitials = kDefaultInitials;
    bool recorded = false;  // false: the game has no recording, so no place in the records
    int place = 0;          // 1 to 10 in the records, 0 when not among them
    int64_t best = 0;       // as shown, after this game
    bool newBest = false;
    std::string saveFailure;          // the words for a best that could not be saved; "" when it was
    int initial = 0;                  // the initial being changed
    std::vector<GameRecord> records;  // the ten best as they stand with this game in its place
};

// Opens the card for a game (`recorded`: it goes into `table` once its recording is finished)
// given the best shown before and after it.
void openResultsCard(ResultsCard& card, const GameRecord& game, bool recorded, const std::vector<GameRecord>& table,
                     int64_t bestBefore, int64_t bestAfter, const std::string& saveFailure);
// Whether the card asks for initials.
bool asksForInitials(const ResultsCard& card);
// One press: true when the card closes. Up and Down change the initial, Left and Right move
// to another, Confirm keeps them, Skip goes on with the default initials.
bool pressResultsCard(ResultsCard& card, CardPress press);

// The place of the first of the games the card shows: those around the game's place, or
// around where its score would stand when it has none.
int firstShownPlace(const ResultsCard& card);
// The card's sprites, cut from the help image; `confirmKeys` names the keys that go on.
std::vector<Sprite> resultsCardSprites(const ResultsCard& card, const std::string& confirmKeys);
// "2:31", "1:02:05".
std::string playedTimeText(int64_t seconds);
