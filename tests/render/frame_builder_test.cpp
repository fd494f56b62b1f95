// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The sprite lists of whole frames: layer order, positions, crops and colors.
#include <algorithm>

#include "tests/render/frame_test_support.h"

namespace {

// Every test starts from a fresh state with wall style 1 and the outer walls closed; the wall
// counts below include those 20 outer walls on each axis.
class FrameBuilder : public ::testing::Test {
  protected:
    void SetUp() override {
        game = GameState{};
        game.wallStyle = 1;
        closeOuterWalls();
    }
    // Enters play with clocks at which none of the stage intro, clear and game over messages is
    // drawn, and a time left that shows as 100; a test sets a clock lower to bring its message in.
    void enterPlay(int32_t stage) {
        game.scene = Scene::Play;
        game.stage = stage;
        game.lives = 3;
        game.timeLeft = 100.9f;
        game.introClock = 400;
        game.clearClock = 500;
        game.gameOverClock = 500;
    }
};

// Past the board come, in order: the pickup, the chart, the four labels, the seven high-score
// digits, the queued creatures, the exit cover, the maze creatures, the twelve numbers and the
// stage intro, which ends the batch.
TEST_F(FrameBuilder, PlayFrameDrawsEveryLayerInOrder) {
    enterPlay(3);
    game.pickups[1] = Pickup{100, 150, CreatureState::Active, 1, 0};
    game.creatures[0] = Creature{};
    game.creatures[0].state = CreatureState::Active;
    game.creatures[0].color = CreatureColor::Color2;
    game.creatures[0].x = 62;
    game.creatures[0].y = 106;
    // Creatures 4 and 7 wait in the queue at y 220 and 310 (100 + 30 n).
    for (int n : {4, 7}) {
        game.creatures[n].state = CreatureState::Queued;
        game.creatures[n].species = 2;
        game.creatures[n].color = CreatureColor::Uncolored;
        game.creatures[n].x = 450;
        game.creatures[n].y = 100.0f + 30 * n;
    }
    game.creatures[9].state = CreatureState::Active;
    game.creatures[9].species = 3;
    game.creatures[9].color = CreatureColor::Color3;
    game.introClock = 200;
    buildFrame();

    const uint32_t white = kOpaqueWhite;
    const std::vector<Sprite> expectedAfterBoard = {
        {atlas::PickupIcon(1), 100, 150, white},    // 7
        {atlas::ChartIconTop(2), 514, 306, white},  // 8
        {atlas::ChartIconLeft(2), 458, 402, white}, {atlas::ChartIconRight(2), 570, 402, white},
        {atlas::ChartArrowLeft, 458, 322, white},   {atlas::ChartArrowRight, 546, 322, white},
        {atlas::StageLabel, 24, 12, white},  // 9
        {atlas::TimeLabel, 200, 12, white},         {atlas::ScoreLabel, 360, 12, white},
        {atlas::HighScoreLabel, 524, 12, white},
    };
    ASSERT_GT(frameBatch.size(), kBoardSprites + expectedAfterBoard.size());
    for (size_t i = 0; i < expectedAfterBoard.size(); ++i)
        EXPECT_EQ(frameBatch[kBoardSprites + i], expectedAfterBoard[i]) << "sprite " << i << " after the board";

    // Seven sprites past the labels skip the high-score digits and reach the queue.
    size_t next = kBoardSprites + expectedAfterBoard.size() + 7;  // past the high score digits
    // 10: queued creatures from the highest index down, frame 0.
    EXPECT_EQ(frameBatch[next], (Sprite{atlas::CreatureColorLayer(2, 5), 450, 310, white}));
    EXPECT_EQ(frameBatch[next + 1], (Sprite{atlas::CreaturePoseLayer(2, 0, 0), 450, 310, white}));
    EXPECT_EQ(frameBatch[next + 2].y, 220);
    next += 4;
    // 11: the exit cover, pattern 3.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(frameBatch[next + i].rect, atlas::StagePattern(3, 18, 20));
    EXPECT_EQ(frameBatch[next + 3].x, 458);
    EXPECT_EQ(frameBatch[next + 3].y, 40);
    next += 4;
    // 12: creatures in the maze, the player last.
    EXPECT_EQ(frameBatch[next].rect, atlas::CreatureColorLayer(3, 3));
    EXPECT_EQ(frameBatch[next + 2], (Sprite{atlas::CreatureColorLayer(0, 2), 62, 106, white}));
    EXPECT_EQ(frameBatch[next + 3], (Sprite{atlas::CreaturePoseLayer(0, 0, 0), 62, 106, white}));
    next += 4;
    // 13: stage, time, score, lives.
    EXPECT_EQ(frameBatch[next], (Sprite{atlas::SmallDigit(3), 46, 30, white}));
    EXPECT_EQ(frameBatch[next + 1].x, 196);
    EXPECT_EQ(frameBatch[next + 4].x, 308);
    EXPECT_EQ(frameBatch[next + 11], (Sprite{atlas::LifeIcons(2), 504, 226, white}));
    next += 12;
    // 14: the stage intro, resting.
    EXPECT_EQ(frameBatch[next], (Sprite{atlas::StageWord, 146, 104, white}));
    EXPECT_EQ(frameBatch[next + 1], (Sprite{atlas::LargeDigit(3), 266, 104, white}));
    EXPECT_EQ(frameBatch.size(), next + 2);
}

// Board indices: 248 pattern cuts (102 of 16 by 16, 128 of 20 by 20, 18 of 16 by 12), then 100
// floor tiles from 248, 110 horizontal wall slots from 348, 110 vertical ones from 458, 121 posts
// from 568 and the four panel boxes from 689.
TEST_F(FrameBuilder, BoardLayersInOrderWithTheirPositions) {
    enterPlay(4);
    buildFrame();
    // Layer 1: the first three cuts, then the top rows, then the panel spaces.
    EXPECT_EQ(frameBatch[0], (Sprite{atlas::StagePattern(4, 16, 16), 0, 54, kOpaqueWhite}));
    EXPECT_EQ(frameBatch[1].x, 420);
    EXPECT_EQ(frameBatch[2].x, 624);
    EXPECT_EQ(frameBatch[78], (Sprite{atlas::StagePattern(4, 20, 20), 0, 0, kOpaqueWhite}));
    EXPECT_EQ(frameBatch[81].y, 460);
    EXPECT_EQ(frameBatch[206], (Sprite{atlas::StagePattern(4, 16, 12), 480, 60, kOpaqueWhite}));
    EXPECT_EQ(frameBatch[247], (Sprite{atlas::StagePattern(4, 16, 16), 610, 260, kOpaqueWhite}));
    // Layer 2: the floor, rows inside columns.
    EXPECT_EQ(frameBatch[248], (Sprite{atlas::FloorTile, 20, 64, kOpaqueWhite}));
    // Floor tiles step 40 pixels down a column before the next column starts: tile 249 sits at y
    // 104 under the first at 64.
    EXPECT_EQ(frameBatch[249].y, 104);
    EXPECT_EQ(frameBatch[347], (Sprite{atlas::FloorTile, 380, 424, kOpaqueWhite}));
    // Layer 3 and 4: the first slot of each is on the outer wall.
    EXPECT_EQ(frameBatch[348], (Sprite{atlas::HWallStyled(1), 20, 60, kOpaqueWhite}));
    EXPECT_EQ(frameBatch[349], (Sprite{atlas::HWallOpen, 20, 100, kOpaqueWhite}));
    EXPECT_EQ(frameBatch[458], (Sprite{atlas::VWallStyled(1), 16, 64, kOpaqueWhite}));
    EXPECT_EQ(frameBatch[567], (Sprite{atlas::VWallStyled(1), 416, 424, kOpaqueWhite}));
    // Layer 5 and 6.
    EXPECT_EQ(frameBatch[568], (Sprite{atlas::PostStyled(1), 15, 59, kOpaqueWhite}));
    EXPECT_EQ(frameBatch[688], (Sprite{atlas::PostStyled(1), 415, 459, kOpaqueWhite}));
    EXPECT_EQ(frameBatch[689], (Sprite{atlas::PanelBoxTop, 436, 60, kOpaqueWhite}));
    EXPECT_EQ(frameBatch[690], (Sprite{atlas::PanelBoxQueue, 436, 84, kOpaqueWhite}));
    EXPECT_EQ(frameBatch[691], (Sprite{atlas::PanelBoxLives, 436, 216, kOpaqueWhite}));
    EXPECT_EQ(frameBatch[692], (Sprite{atlas::PanelBoxChart, 436, 276, kOpaqueWhite}));
    EXPECT_EQ(spritesWith(atlas::PostStyled(1)).size(), 121u);
}

// The pattern is 0 on the title and otherwise, in these cases, the stage's last digit: 7 gives 7,
// 10, 20 and 30 give 0, 21 gives 1. Only the four exit-cover cuts depend on the scene.
TEST_F(FrameBuilder, PatternNumberFollowsSceneAndStage) {
    struct Case {
        int32_t scene, stage, pattern;
    };
    for (Case c :
         {Case{Scene::Title, 7, 0}, Case{Scene::Play, 7, 7}, Case{Scene::Pause, 7, 7}, Case{Scene::Play, 10, 0},
          Case{Scene::Play, 20, 0}, Case{Scene::Play, 30, 0}, Case{Scene::Play, 21, 1}}) {
        game.scene = c.scene;
        game.stage = c.stage;
        buildFrame();
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " stage " << c.stage);
        EXPECT_EQ(spritesWith(atlas::StagePattern(c.pattern, 16, 16)).size(), 26u * 3 + 24);
        EXPECT_EQ(spritesWith(atlas::StagePattern(c.pattern, 20, 20)).size(), 32u * 4);
        EXPECT_EQ(spritesWith(atlas::StagePattern(c.pattern, 16, 12)).size(), 18u);
        EXPECT_EQ(spritesWith(atlas::StagePattern(c.pattern, 18, 20)).size(), c.scene == Scene::Title ? 0u : 4u);
    }
}

TEST_F(FrameBuilder, WallSlotsAndTheExtraOpenSlotDuringAFade) {
    hWall(3, 4) = 1;
    vWall(5, 6) = 1;
    hWall(2, 2) = 7;  // anything but 1 draws as open
    // The 110 slots of each kind hold the 20 outer walls plus the one set here, 21 in all, and 89
    // open ones; a fade adds an open slot under every one of the 110.
    for (int32_t scene : {Scene::Title, Scene::Play}) {
        for (int32_t fade : {FadeState::NoFade, FadeState::FadeOut, FadeState::FadeIn}) {
            game.scene = scene;
            game.fadeState = fade;
            buildFrame();
            SCOPED_TRACE(testing::Message() << "scene " << scene << " fade " << fade);
            const bool fading = fade != FadeState::NoFade;
            const AtlasRect hWallRect = scene == Scene::Title ? atlas::HWallPlain : atlas::HWallStyled(1);
            const AtlasRect vWallRect = scene == Scene::Title ? atlas::VWallPlain : atlas::VWallStyled(1);
            EXPECT_EQ(spritesWith(hWallRect).size(), 21u);
            EXPECT_EQ(spritesWith(vWallRect).size(), 21u);
            EXPECT_EQ(spritesWith(atlas::HWallOpen).size(), (fading ? 110u : 0u) + 89);
            EXPECT_EQ(spritesWith(atlas::VWallOpen).size(), (fading ? 110u : 0u) + 89);
            // Under a fade each wall slot is an open slot with its own picture right above it.
            const size_t slotIndex = 348 + 2 * 11 + 3;  // slot (3, 4)
            // Horizontal slots run 11 to a column: column 2, row 3 sits at 348 + 2 * 11 + 3
            // without a fade and, with two sprites a slot, at 348 + 2 * 25 under one.
            if (fading) {
                EXPECT_EQ(frameBatch[348 + 2 * 25], (Sprite{atlas::HWallOpen, 100, 180, kOpaqueWhite}));
                EXPECT_EQ(frameBatch[348 + 2 * 25 + 1], (Sprite{hWallRect, 100, 180, kOpaqueWhite}));
            } else {
                EXPECT_EQ(frameBatch[slotIndex], (Sprite{hWallRect, 100, 180, kOpaqueWhite}));
            }
        }
    }
    // A vertical wall slot's position.
    game.scene = Scene::Play;
    game.fadeState = FadeState::NoFade;
    buildFrame();
    // The vWall(5, 6) set above is drawn at (216, 264).
    const auto styled = spritesWith(atlas::VWallStyled(1));
    EXPECT_TRUE(std::any_of(styled.begin(), styled.end(), [](const Sprite& s) { return s.x == 216 && s.y == 264; }));
}

TEST_F(FrameBuilder, TitlePostsUseTheInnerRingPicture) {
    game.scene = Scene::Title;
    buildFrame();
    const auto inner = spritesWith(atlas::PostInner);
    // Ring a or b = 1 or 9 inside the outer ring: 9x9 minus the 7x7 deep interior.
    EXPECT_EQ(inner.size(), 81u - 49);
    // The other 89 posts, the outer ring and the deep interior, use the plain picture.
    EXPECT_EQ(spritesWith(atlas::PostPlain).size(), 121u - 32);
    for (const Sprite& s : inner) {
        // Posts sit at x 15 + 40 a and y 59 + 40 b for a and b from 0 to 10, so a and b are
        // recovered from the position.
        const int a = static_cast<int>(s.x - 15) / 40, b = static_cast<int>(s.y - 59) / 40;
        EXPECT_TRUE(a == 1 || a == 9 || b == 1 || b == 9) << s;
        EXPECT_FALSE(a == 0 || a == 10 || b == 0 || b == 10) << s;
    }
    EXPECT_TRUE(spritesWith(atlas::PostStyled(1)).empty());
}

// On the title only the board, the four labels, the high-score digits and the five title sprites
// are drawn; score, stage, creatures and pickups are left out even when set.
TEST_F(FrameBuilder, TitleShowsBoardLabelsHighScoreAndMenu) {
    game.scene = Scene::Title;
    game.menuCursor = 2;
    game.highScore = 1234;
    game.score = 99;
    game.stage = 4;
    game.creatures[0].state = CreatureState::Active;
    game.pickups[0].state = CreatureState::Active;
    buildFrame();
    ASSERT_EQ(frameBatch.size(), kBoardSprites + 4u + 7 + 5);
    // Across the whole width at y 30 the only digits are the high score, 1234 times 100 in seven
    // places.
    EXPECT_EQ(digitsAtY(30, 0, 640), "0123400");
    const std::vector<Sprite> title(frameBatch.end() - 5, frameBatch.end());
    EXPECT_EQ(title[0], (Sprite{atlas::TitleLogo, 48, 76, kOpaqueWhite}));
    EXPECT_EQ(title[1], (Sprite{atlas::StartItem, 128, 242, kOpaqueWhite}));
    EXPECT_EQ(title[2], (Sprite{atlas::TitleQuitItem, 182, 266, kOpaqueWhite}));
    EXPECT_EQ(title[3], (Sprite{atlas::MenuCursor, 104, 266, kOpaqueWhite}));
    EXPECT_EQ(title[4], (Sprite{atlas::TitleFooter, 74, 430, kOpaqueWhite}));
    // Cursor 2 sits by the quit item at y 266, cursor 1 by start at y 242.
    game.menuCursor = 1;
    buildFrame();
    EXPECT_EQ(spritesWith(atlas::MenuCursor)[0].y, 242);
}

// The pause menu takes the last four sprites; although every message clock is at 200, none of the
// stage messages is drawn, nor the title logo.
TEST_F(FrameBuilder, PauseScreenOnTopAndNoStageMessages) {
    enterPlay(5);
    game.scene = Scene::Pause;
    game.menuCursor = 1;
    game.introClock = 200;
    game.clearClock = 200;
    game.gameOverClock = 200;
    game.fadeState = FadeState::FadeOut;
    game.fadeLevel = 100;
    buildFrame();
    const std::vector<Sprite> pause(frameBatch.end() - 4, frameBatch.end());
    EXPECT_EQ(pause[0], (Sprite{atlas::PauseHeading, 159, 148, kOpaqueWhite}));
    EXPECT_EQ(pause[1], (Sprite{atlas::ResumeItem, 166, 240, kOpaqueWhite}));
    EXPECT_EQ(pause[2], (Sprite{atlas::PauseQuitItem, 174, 266, kOpaqueWhite}));
    EXPECT_EQ(pause[3], (Sprite{atlas::MenuCursor, 100, 244, kOpaqueWhite}));
    EXPECT_TRUE(spritesWith(atlas::StageWord).empty());
    EXPECT_TRUE(spritesWith(atlas::ClearMessage).empty());
    EXPECT_TRUE(spritesWith(atlas::GameOverMessage).empty());
    EXPECT_TRUE(spritesWith(atlas::TitleLogo).empty());
    game.menuCursor = 2;
    buildFrame();
    // Cursor 1 sits at y 244, cursor 2 at 268.
    EXPECT_EQ(spritesWith(atlas::MenuCursor)[0].y, 268);
}

// fadeColor puts the fade level, cut to a whole number, in the alpha byte over white: 127.9 gives
// 0x7F and 0.5 gives 0. tint keeps only the low byte, so 0x1234 gives 0x34, 256 gives 0 and -1
// gives 0xFF.
TEST_F(FrameBuilder, FadeColorFollowsFadeLevel) {
    struct Case {
        float level;
        uint32_t color;
    };
    for (Case c : {Case{255, 0xFFFFFFFF}, Case{0, 0x00FFFFFF}, Case{127.9f, 0x7FFFFFFF}, Case{0.5f, 0x00FFFFFF}}) {
        game.fadeLevel = c.level;
        EXPECT_EQ(fadeColor(), c.color) << c.level;
    }
    EXPECT_EQ(tint(256), 0x00FFFFFFu);
    EXPECT_EQ(tint(-1), 0xFFFFFFFFu);
    EXPECT_EQ(tint(0x1234), 0x34FFFFFFu);
}

// Which sprites follow the screen fade and which keep their own color.
TEST_F(FrameBuilder, OnlyTheListedSpritesFollowTheFade) {
    // A fade level of 90.6 gives alpha 90, 0x5A. Sprites are sorted below by atlas row (440 for
    // digits, 288 for chart icons, 320 from column 400 for life icons) or by the queued creature's
    // position; these follow the fade and all others stay opaque white.
    enterPlay(2);
    game.fadeState = FadeState::FadeIn;
    game.fadeLevel = 90.6f;
    game.introClock = 200;
    game.creatures[0].state = CreatureState::Active;
    game.creatures[3].state = CreatureState::Queued;
    game.creatures[3].color = CreatureColor::Uncolored;
    game.creatures[3].x = 450;
    game.creatures[3].y = 250;
    game.pickups[0].state = CreatureState::Active;
    buildFrame();
    const uint32_t faded = 0x5AFFFFFF;
    size_t fadedCount = 0;
    for (const Sprite& s : frameBatch) {
        const bool digit = s.rect.top == 440;
        const bool chart = s.rect.top == 288 || s.rect == atlas::ChartArrowLeft || s.rect == atlas::ChartArrowRight;
        const bool lifeIcons = s.rect.top == 320 && s.rect.left == 400;
        const bool queued = s.x == game.creatures[3].x && s.y == game.creatures[3].y;
        const bool follows = digit || chart || lifeIcons || queued;
        EXPECT_EQ(s.color, follows ? faded : kOpaqueWhite) << s;
        fadedCount += follows;
    }
    EXPECT_EQ(fadedCount, 5u + 7 + 2 + 1 + 3 + 7 + 1);  // chart, high score, queued, stage, time, score, lives

    // On the title the last twelve sprites are the seven high-score digits and the five title
    // sprites; those whose atlas rectangle starts at row 480 are not checked.
    game.scene = Scene::Title;
    buildFrame();
    for (const Sprite& s : std::vector<Sprite>(frameBatch.end() - 12, frameBatch.end()))
        if (s.rect.top != 480) {
            EXPECT_EQ(s.color, faded) << s;  // labels stay opaque
        }
}

// Both numbers are shown times 100 in seven digits with leading zeros: 450 shows as 0045000 and
// 65535 as 6553500.
TEST_F(FrameBuilder, ScoreAndHighScoreDigits) {
    enterPlay(1);
    struct Case {
        int32_t score, high;
        const char* scoreShown;
        const char* highShown;
    };
    for (Case c : {Case{65535, 65535, "6553500", "6553500"}, Case{0, 0, "0000000", "0000000"},
                   Case{450, 450, "0045000", "0045000"}, Case{1234, 5000, "0123400", "0500000"},
                   Case{7, 7, "0000700", "0000700"}}) {
        game.score = c.score;
        game.highScore = c.high;
        buildFrame();
        EXPECT_EQ(digitsAtY(30, 300, 420), c.scoreShown);
        EXPECT_EQ(digitsAtY(30, 500, 640), c.highShown);
    }
}

// The loop pass raises the best before it draws; the drawing itself shows the best as it
// is and changes nothing.
TEST_F(FrameBuilder, DrawingLeavesTheBestAsItIs) {
    for (int32_t scene : {Scene::Title, Scene::Play, Scene::Pause}) {
        game.scene = scene;
        game.highScore = 300;
        game.score = 450;
        buildFrame();
        EXPECT_EQ(game.highScore, 300) << scene;
        EXPECT_EQ(digitsAtY(30, 500, 640), "0030000") << scene;
    }
}

// The stage number is centred on one point: one digit at x 46, two at 38 and 54, 16 apart, right
// after the seven high-score digits at y 30.
TEST_F(FrameBuilder, StageAndTimeDigits) {
    enterPlay(9);
    buildFrame();
    EXPECT_EQ(digitsAtY(30, 30, 60), "9");
    EXPECT_EQ(spritesAtY(30)[7].x, 46);  // after the seven high-score digits
    game.stage = 10;
    buildFrame();
    EXPECT_EQ(digitsAtY(30, 30, 60), "10");
    EXPECT_EQ(spritesAtY(30)[7].x, 38);
    EXPECT_EQ(spritesAtY(30)[8].x, 54);
    game.stage = 27;
    buildFrame();
    EXPECT_EQ(digitsAtY(30, 30, 60), "27");

    struct Case {
        float time;
        const char* shown;
    };
    // Time left is cut to whole seconds in three digits, so 99.95 shows 099 and 0.2 shows 000.
    for (Case c : {Case{100.9f, "100"}, Case{99.95f, "099"}, Case{0.2f, "000"}, Case{45.99f, "045"}}) {
        game.timeLeft = c.time;
        buildFrame();
        EXPECT_EQ(digitsAtY(30, 190, 240), c.shown) << c.time;
    }
}

// Spare lives show as one sprite cropped from column 400, 24 pixels an icon, centred on x 528:
// three lives give width 48 at 504, two give 24 at 516, one gives a zero-width sprite, and none
// gives no sprite.
TEST_F(FrameBuilder, LifeIconsShowTheSpareLives) {
    enterPlay(1);
    struct Case {
        int32_t lives;
        size_t sprites;
        float x;
        int32_t width;
    };
    for (Case c : {Case{3, 1, 504, 48}, Case{2, 1, 516, 24}, Case{1, 1, 528, 0}, Case{0, 0, 0, 0}}) {
        game.lives = c.lives;
        buildFrame();
        const auto icons = spritesAtY(226);
        ASSERT_EQ(icons.size(), c.sprites) << c.lives;
        if (c.sprites == 0) continue;
        EXPECT_EQ(icons[0].x, c.x);
        EXPECT_EQ(icons[0].rect.width(), c.width);
        EXPECT_EQ(icons[0].rect.left, 400);
    }
}

// The word is drawn only while the clock is above 50 and below 375. It slides in with x = clock -
// 4 below 150, rests at 146 through 250, then slides out with x = clock - 104; alpha is 2 * clock
// - 50 on the way in (100 gives 150, 0x96) and 2 * (375 - clock) on the way out (300 gives 150),
// cut to whole numbers, opaque while resting. The digit stays 120 to the right in the same color.
TEST_F(FrameBuilder, StageIntroSlidesAndFades) {
    enterPlay(3);
    struct Case {
        float clock;
        bool shown;
        float x;
        uint32_t color;
    };
    for (Case c :
         {Case{50, false, 0, 0}, Case{375, false, 0, 0}, Case{50.5f, true, 46.5f, 0x33FFFFFF},
          Case{100, true, 96, 0x96FFFFFF}, Case{149.9f, true, 145.9f, 0xF9FFFFFF}, Case{150, true, 146, kOpaqueWhite},
          Case{200, true, 146, kOpaqueWhite}, Case{250, true, 146, kOpaqueWhite}, Case{300, true, 196, 0x96FFFFFF},
          Case{374.9f, true, 270.9f, 0x00FFFFFF}}) {
        game.introClock = c.clock;
        buildFrame();
        const auto word = spritesWith(atlas::StageWord);
        ASSERT_EQ(word.size(), c.shown ? 1u : 0u) << c.clock;
        if (!c.shown) continue;
        EXPECT_FLOAT_EQ(word[0].x, c.x) << c.clock;
        EXPECT_EQ(word[0].y, 104);
        EXPECT_EQ(word[0].color, c.color) << c.clock;
        const Sprite digit = frameBatch.back();
        EXPECT_EQ(digit, (Sprite{atlas::LargeDigit(3), c.x + 120, 104, c.color}));
    }
    // With two digits, stage 12 puts them at 256 and 276 while resting.
    game.stage = 12;
    game.introClock = 200;
    buildFrame();
    EXPECT_EQ(frameBatch[frameBatch.size() - 2], (Sprite{atlas::LargeDigit(1), 256, 104, kOpaqueWhite}));
    EXPECT_EQ(frameBatch.back(), (Sprite{atlas::LargeDigit(2), 276, 104, kOpaqueWhite}));
}

// Clear shows at clearClock 130 but not 125, game over from gameOverClock 140 to 499, and 500
// shows neither. Below 150 a message rises as y = 106 - (150 - clock) / 2, so 130 gives 96, and
// its alpha grows, 130 at clock 130 and 244 at 149; from 150 it is opaque at y 106. Clear sits at
// x 110, game over at 122.
TEST_F(FrameBuilder, ClearAndGameOverMessages) {
    enterPlay(3);
    struct Case {
        float clear, over;
        int clearShown, overShown;
        float y;
        uint32_t color;
    };
    for (Case c : {Case{500, 500, 0, 0, 0, 0}, Case{125, 500, 0, 0, 0, 0}, Case{130, 500, 1, 0, 96, 0x82FFFFFF},
                   Case{149, 500, 1, 0, 105.5f, 0xF4FFFFFF}, Case{150, 500, 1, 0, 106, kOpaqueWhite},
                   Case{420, 500, 1, 0, 106, kOpaqueWhite}, Case{500, 140, 0, 1, 101, 0xBEFFFFFF},
                   Case{500, 499, 0, 1, 106, kOpaqueWhite}}) {
        game.clearClock = c.clear;
        game.gameOverClock = c.over;
        buildFrame();
        const auto clear = spritesWith(atlas::ClearMessage);
        const auto over = spritesWith(atlas::GameOverMessage);
        ASSERT_EQ(clear.size(), static_cast<size_t>(c.clearShown));
        ASSERT_EQ(over.size(), static_cast<size_t>(c.overShown));
        const std::vector<Sprite>& shown = c.clearShown ? clear : over;
        if (shown.empty()) continue;
        EXPECT_EQ(shown[0].x, c.clearShown ? 110 : 122);
        EXPECT_FLOAT_EQ(shown[0].y, c.y);
        EXPECT_EQ(shown[0].color, c.color) << c.clear << " " << c.over;
    }
}

// The phase picks a frame by quarter: 0 up to 0.25, 1 below 0.5, 0 again from 0.5 to 0.75, and 2
// above 0.75, so 0.25 and 0.75 still give 0 and 0.5 already gives 0.
TEST_F(FrameBuilder, AnimationFrameFromPhase) {
    struct Case {
        float phase;
        int32_t frame;
    };
    for (Case c : {Case{0, 0}, Case{0.25f, 0}, Case{0.26f, 1}, Case{0.49f, 1}, Case{0.5f, 0}, Case{0.75f, 0},
                   Case{0.76f, 2}, Case{0.999f, 2}})
        EXPECT_EQ(animationFrame(c.phase), c.frame) << c.phase;
}

TEST_F(FrameBuilder, CreaturesInTheMaze) {
    enterPlay(1);
    game.phase = 0.3f;  // walk frame 1
    // Creature 2 is drawn 16.7 below its y of 146, at 162.7, with its color layer at opacity 80.9,
    // alpha 80.
    Creature& rising = game.creatures[2];
    rising.state = CreatureState::Rising;
    rising.species = 1;
    rising.color = CreatureColor::Color2;
    rising.direction = Direction::Up;
    rising.x = 102;
    rising.y = 146;
    rising.rise = 16.7f;
    rising.opacity = 80.9f;
    Creature& fading = game.creatures[3];
    fading.state = CreatureState::FadingIn;
    fading.species = 4;
    fading.opacity = 100;
    fading.direction = Direction::Left;
    // Knocked out with opacity 3, yet drawn opaque below.
    Creature& knocked = game.creatures[5];
    knocked.state = CreatureState::KnockedOut;
    knocked.species = 6;
    knocked.opacity = 3;
    knocked.direction = Direction::Down;
    // Creature 6 has a rise of 32 and the default y of 0; its color rectangle comes out as rows 1
    // to -1, drawn at y 32.
    Creature& early = game.creatures[6];
    early.state = CreatureState::Rising;
    early.rise = 32;
    game.creatures[0].state = CreatureState::Active;
    buildFrame();

    // Finds the first sprite in a species' atlas row: layer 0 is the color layer, cropped from
    // column 385 or further right, layer 1 the pose; the batch size means none was found.
    const auto at = [](int species, int layer) {
        for (size_t i = 0; i < frameBatch.size(); ++i)
            if (frameBatch[i].rect.top == 1 + 32 * species && (frameBatch[i].rect.left >= 385) == (layer == 0))
                return i;
        return frameBatch.size();
    };
    // Rising: top rows only, pushed down by rise, color layer at the creature's opacity.
    EXPECT_EQ(frameBatch[at(1, 0)], (Sprite{{417, 33, 447, 47}, 102, 162.7f, 0x50FFFFFF}));
    EXPECT_EQ(frameBatch[at(1, 1)], (Sprite{{1 + 192 + 32, 33, 31 + 192 + 32, 47}, 102, 162.7f, kOpaqueWhite}));
    // Fading in: translucent color layer, opaque pose.
    EXPECT_EQ(frameBatch[at(4, 0)].color, 0x64FFFFFF);
    EXPECT_EQ(frameBatch[at(4, 1)].rect, atlas::CreaturePoseLayer(4, Direction::Left, 1));
    EXPECT_EQ(frameBatch[at(4, 1)].color, kOpaqueWhite);
    // Knocked out: opaque and animated.
    EXPECT_EQ(frameBatch[at(6, 0)].color, kOpaqueWhite);
    EXPECT_EQ(frameBatch[at(6, 1)].rect, atlas::CreaturePoseLayer(6, Direction::Down, 1));
    // Higher indices first, each pose right above its color; the player last.
    EXPECT_LT(at(6, 0), at(4, 0));
    EXPECT_LT(at(4, 0), at(1, 0));
    EXPECT_EQ(at(6, 1), at(6, 0) + 1);
    // A rise above 30 leaves a negative height, handed on unchanged.
    const auto earlyColor = spritesWith({385 + 0, 1, 415, -1});
    ASSERT_EQ(earlyColor.size(), 1u);
    EXPECT_EQ(earlyColor[0].y, 32);
    EXPECT_EQ(frameBatch[frameBatch.size() - 13].rect, atlas::CreaturePoseLayer(0, 0, 1));  // before the 12 numbers
}

// The rising pickup is drawn 12.5 below its y, at 198.5, cropped to rows 257 to 275; the absent
// one is skipped, so the chart follows the two drawn pickups, lower index first.
TEST_F(FrameBuilder, PickupsGrowOutOfTheFloor) {
    enterPlay(1);
    game.pickups[0] = Pickup{142, 186, CreatureState::Rising, 0, 12.5f};
    game.pickups[2] = Pickup{62, 66, CreatureState::Active, 2, 0};
    game.pickups[4] = Pickup{0, 0, CreatureState::Absent, 1, 0};
    buildFrame();
    EXPECT_EQ(frameBatch[kBoardSprites], (Sprite{{1, 257, 31, 275}, 142, 198.5f, kOpaqueWhite}));
    EXPECT_EQ(frameBatch[kBoardSprites + 1], (Sprite{atlas::PickupIcon(2), 62, 66, kOpaqueWhite}));
    EXPECT_EQ(frameBatch[kBoardSprites + 2].rect, atlas::ChartIconTop(1));
}

// Scene 3 is none of the known scenes: the batch stays empty and the best is not touched.
TEST_F(FrameBuilder, UnknownSceneDrawsNothing) {
    game.scene = 3;
    game.score = 10;
    buildFrame();
    EXPECT_TRUE(frameBatch.empty());
    EXPECT_EQ(game.highScore, 0);
}

}  // namespace
