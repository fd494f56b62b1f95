// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The results card after a game over: what it says of the game, the initials chosen on it, and
// the initials the records then keep.
#include "app/results_card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_recordings.h"
#include "app/help_menu.h"
#include "game/game_recorder.h"
#include "game/recording.h"
#include "game/records.h"
#include "render/help_sheet.h"
#include "tests/support/scratch_dir.h"

namespace {

GameRecord played(int64_t score, const std::string& started, const std::string& initials = "AAA") {
    return {score, 3, started, 151, initials};
}

// Ten games of 1000 to 10000 points, the latest of them played by "KIM".
std::vector<GameRecord> fullTable() {
    std::vector<GameRecord> table;
    for (int i = 1; i <= 10; ++i)
        addRecord(table, played(i * 1000, "2026-12-0" + std::to_string(i % 10) + "_10-00-00", i == 9 ? "KIM" : "BOB"));
    return table;
}

ResultsCard openedFor(int64_t score, bool recorded = true) {
    ResultsCard card;
    openResultsCard(card, played(score, "2026-12-14_10-00-00"), recorded, fullTable(), 9000, 9000, "");
    return card;
}

bool sameSprite(const Sprite& a, const Sprite& b) {
    return a.rect.left == b.rect.left && a.rect.top == b.rect.top && a.rect.right == b.rect.right &&
           a.rect.bottom == b.rect.bottom && a.x == b.x && a.y == b.y;
}

// Whether `part` is drawn, in its order, among `sprites`.
bool drawnAmong(const std::vector<Sprite>& sprites, const std::vector<Sprite>& part) {
    return std::search(sprites.begin(), sprites.end(), part.begin(), part.end(), sameSprite) != sprites.end();
}

// The places of the games the card's table shows, top to bottom, read back from its sprites by
// the Records page's own drawing of each game; the place of the framed one, or 0.
struct TableShown {
    std::vector<int> places;
    int framed = 0;
};
TableShown tableShown(const ResultsCard& card, const std::vector<Sprite>& sprites) {
    namespace hl = helplayout;
    TableShown shown;
    for (int row = 0; row < hl::kResultsTableRows + 1; ++row) {
        const int y = hl::resultsTableY(row);
        for (int place = 1; place <= int(card.records.size()); ++place) {
            const GameRecord& game = place == card.place ? card.game : card.records[place - 1];
            if (drawnAmong(sprites, recordLineSprites(place, game, y))) shown.places.push_back(place);
        }
        const Sprite frame{helpsheet::RowFrame, float(hl::kFrameX), float(y - hl::kTextDown), kOpaqueWhite};
        if (std::any_of(sprites.begin(), sprites.end(), [&](const Sprite& s) { return sameSprite(s, frame); }))
            shown.framed = shown.places.empty() ? -1 : shown.places.back();
    }
    return shown;
}

}  // namespace

TEST(ResultsCard, ItsPlaceInTheRecordsAndWhetherItIsANewBest) {
    struct Case {
        int64_t score;
        bool recorded;
        int place;
        bool newBest;
    } cases[] = {
        {10500, true, 1, true},   // above them all
        {10000, true, 2, true},   // level with the first: the earlier game stays first
        {5500, true, 6, false},   // between the fifth and the sixth
        {1000, true, 0, false},   // level with the tenth: not among the ten
        {500, true, 0, false},    // below them all
        {10500, false, 0, true},  // no recording: it never goes into the records
    };
    for (const Case& c : cases) {
        ResultsCard card;
        openResultsCard(card, played(c.score, "2026-12-14_10-00-00"), c.recorded, fullTable(), 9900, 10500, "");
        EXPECT_EQ(card.place, c.place) << c.score;
        EXPECT_EQ(asksForInitials(card), c.place > 0) << c.score;
        EXPECT_EQ(card.newBest, c.score > 9900) << c.score;
        EXPECT_EQ(card.best, 10500) << c.score;
    }
}

TEST(ResultsCard, TheInitialsChangeArcadeStyleFromTheLastOnesUsed) {
    struct Case {
        std::vector<CardPress> presses;
        std::string initials;
    } cases[] = {
        {{CardPress::Confirm}, "KIM"},  // the latest game's initials
        {{CardPress::Up, CardPress::Confirm}, "LIM"},
        {{CardPress::Down, CardPress::Down, CardPress::Confirm}, "IIM"},
        {{CardPress::Right, CardPress::Right, CardPress::Right, CardPress::Up, CardPress::Confirm}, "KIN"},
        {{CardPress::Left, CardPress::Down, CardPress::Confirm}, "JIM"},  // Left at the first stays there
        {{CardPress::Right, CardPress::Down, CardPress::Up, CardPress::Up, CardPress::Confirm}, "KJM"},
        {{CardPress::Up, CardPress::Right, CardPress::Up, CardPress::Skip}, "KIM"},  // skip: the default
    };
    for (const Case& c : cases) {
        ResultsCard card = openedFor(9500);
        bool closed = false;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            closed = pressResultsCard(card, c.presses[i]);
            EXPECT_EQ(closed, i + 1 == c.presses.size()) << c.initials << ": press " << i;
        }
        EXPECT_TRUE(closed);
        EXPECT_FALSE(card.open);
        EXPECT_EQ(card.game.initials, c.initials);
    }
}

TEST(ResultsCard, LettersGoRoundFromZToAAndBack) {
    ResultsCard card;
    std::vector<GameRecord> table = {played(5000, "2026-12-01_10-00-00", "ZA")};
    openResultsCard(card, played(6000, "2026-12-14_10-00-00"), true, table, 5000, 6000, "");
    EXPECT_EQ(card.game.initials, "ZAA") << "short initials are filled with A";
    pressResultsCard(card, CardPress::Up);
    EXPECT_EQ(card.game.initials, "AAA");
    pressResultsCard(card, CardPress::Right);
    pressResultsCard(card, CardPress::Down);
    EXPECT_EQ(card.game.initials, "AZA");
}

TEST(ResultsCard, AGameOutsideTheRecordsTakesNoInitials) {
    ResultsCard card = openedFor(500);
    EXPECT_FALSE(pressResultsCard(card, CardPress::Up));
    EXPECT_FALSE(pressResultsCard(card, CardPress::Right));
    EXPECT_EQ(card.game.initials, "KIM");
    EXPECT_TRUE(pressResultsCard(card, CardPress::Confirm));
}

// What is drawn: every letter inside the plate's rim, the initials in their frames, and a
// failed save of the best in words.
TEST(ResultsCard, TheCardIsDrawnInsideItsPlate) {
    namespace hs = helpsheet;
    for (bool failed : {false, true}) {
        ResultsCard card = openedFor(9500);
        card.saveFailure = failed ? "the best score could not be saved" : "";
        const std::vector<Sprite> sprites = resultsCardSprites(card, "Return, Keypad Enter, PAD a");
        ASSERT_FALSE(sprites.empty());
        EXPECT_EQ(sprites[0].rect.left, hs::ResultsPage.left);
        EXPECT_EQ(sprites[0].rect.top, hs::ResultsPage.top);
        int frames = 0, bottom = 0;
        for (size_t i = 1; i < sprites.size(); ++i) {
            const Sprite& s = sprites[i];
            EXPECT_GE(s.x, 16);
            EXPECT_LE(s.x + s.rect.width(), 632);
            EXPECT_GE(s.y, 48);
            EXPECT_LE(s.y + s.rect.height(), 471);
            frames += s.rect.left == hs::LetterFrame.left && s.rect.top == hs::LetterFrame.top;
            if (s.y + s.rect.height() < helplayout::kResultsFootY)
                bottom = std::max(bottom, int(s.y + s.rect.height()));
        }
        EXPECT_EQ(frames, 1) << "the initial being changed is framed";
        std::vector<Sprite> words;
        drawText(words, hs::TextStrip(hs::TextColor::Gold), "THE BEST SCORE COULD NOT BE SAVED.",
                 helplayout::kResultsLabelX, helplayout::kResultsSaveFailureY);
        const bool shown =
            std::search(sprites.begin(), sprites.end(), words.begin(), words.end(),
                        [](const Sprite& a, const Sprite& b) {
                            return a.rect.left == b.rect.left && a.rect.top == b.rect.top && a.x == b.x && a.y == b.y;
                        }) != sprites.end();
        EXPECT_EQ(shown, failed);
    }
}

// Below its lines the card shows the records around the game's place, as the Records page
// draws them, the game itself framed; a game outside them sees those nearest to where its score
// would stand.
TEST(ResultsCard, TheRecordsAroundTheGamesPlaceAreShownItFramed) {
    struct Case {
        const char* what;
        int tableSize;  // games before this one, of 10000, 9000, ... points
        int64_t score;
        bool recorded;
        std::vector<int> places;
        int framed;
    } cases[] = {
        {"first of ten", 10, 10500, true, {1, 2, 3, 4, 5}, 1},
        {"second", 10, 9500, true, {1, 2, 3, 4, 5}, 2},
        {"sixth, two either side", 10, 5500, true, {4, 5, 6, 7, 8}, 6},
        {"tenth", 10, 1500, true, {6, 7, 8, 9, 10}, 10},
        {"below the ten: the last five", 10, 500, true, {6, 7, 8, 9, 10}, 0},
        {"no recording, above them all", 10, 10500, false, {1, 2, 3, 4, 5}, 0},
        {"third of three", 2, 500, true, {1, 2, 3}, 3},
        {"the only game", 0, 500, true, {1}, 1},
        {"no records, no score", 0, 0, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GameRecord> table;
        for (int i = 0; i < c.tableSize; ++i)
            addRecord(table, played((10 - i) * 1000, "2026-12-0" + std::to_string(i) + "_10-00-00", "BOB"));
        ResultsCard card;
        openResultsCard(card, played(c.score, "2026-12-14_10-00-00"), c.recorded, table, 9900, 10500, "");
        const std::vector<Sprite> sprites = resultsCardSprites(card, "Return");
        const TableShown shown = tableShown(card, sprites);
        EXPECT_EQ(shown.places, c.places);
        EXPECT_EQ(shown.framed, c.framed);
        std::vector<Sprite> none;
        drawText(none, helpsheet::TextStrip(helpsheet::TextColor::Body), kNoRecordsYet, helplayout::kRecordColumnX[0],
                 helplayout::resultsTableY(0));
        EXPECT_EQ(drawnAmong(sprites, none), c.places.empty()) << "what stands in place of no records";
    }
}

// The game's line in the table shows its initials as they are being chosen.
TEST(ResultsCard, TheGamesLineShowsTheInitialsAsTheyAreChosen) {
    ResultsCard card = openedFor(5500);
    const auto lineShows = [&card](const std::string& initials) {
        GameRecord game = card.game;
        game.initials = initials;
        const int row = card.place - firstShownPlace(card);
        return drawnAmong(resultsCardSprites(card, "Return"),
                          recordLineSprites(card.place, game, helplayout::resultsTableY(row)));
    };
    EXPECT_TRUE(lineShows("KIM"));
    pressResultsCard(card, CardPress::Up);
    pressResultsCard(card, CardPress::Right);
    pressResultsCard(card, CardPress::Down);
    EXPECT_TRUE(lineShows("LHM"));
    EXPECT_FALSE(lineShows("KIM"));
}

TEST(ResultsCard, TimePlayedReadsAsAClock) {
    EXPECT_EQ(playedTimeText(0), "0:00");
    EXPECT_EQ(playedTimeText(151), "2:31");
    EXPECT_EQ(playedTimeText(3725), "1:02:05");
}

// The records keep the initials chosen on the card; with none chosen (Escape on the card, or no
// card), those of the latest game before.
TEST(ResultsCard, TheRecordsKeepTheInitialsChosen) {
    ScratchDir scratch("pimble-card");
    ASSERT_TRUE(scratch.enter());
    ASSERT_EQ(saveRecord(played(900, "2026-01-01_10-00-00", "KIM")), 1);
    GameRecorder recorder("test");
    recordGamesInto(recorder, "replays");
    const auto playGame = [&recorder](int32_t score) {
        RecordingWriter writer;
        ASSERT_TRUE(recorder.openRecording(writer));
        writer.begin(1, "test", {});
        writer.add(RecordedPass{PassBits::Active, 16});
        ASSERT_TRUE(writer.finish(0, score));
        recorder.recordingDone(writer, score, true);
    };
    playGame(20);
    setInitialsOfGameUnderWay("ZED");
    playGame(30);
    playGame(10);
    const std::vector<GameRecord> table = loadRecords();
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].initials, "ZED");
    EXPECT_EQ(table[1].initials, "KIM") << "the latest game's initials before it";
    EXPECT_EQ(table[2].initials, "ZED") << "the latest game's initials before it";
}
