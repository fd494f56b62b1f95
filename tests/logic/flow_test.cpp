// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Whole main-loop passes: the clock, fades and entry actions, the menus and the latches.
#include <gtest/gtest.h>

#include "game/frame_driver.h"
#include "input/key_codes.h"
#include "rules/creatures.h"
#include "test_support.h"

namespace {

// Each test gets its own FakePlatform and starts the program in SetUp, so every body begins on the
// title with the menu ready for input.
class Flow : public ::testing::Test {
  protected:
    FakePlatform fake;
    void SetUp() override { fake.startProgram(21); }

    // From the title through Start and the whole fade, until play runs.
    void startGame() {
        fake.tap(KeyCode::Return);
        // The 100-pass bound ends the wait even if a fade never reaches NoFade, and the assertion
        // after it then reports the failure.
        for (int i = 0; i < 100 && game.fadeState != FadeState::NoFade; ++i) fake.pass(16);
        ASSERT_EQ(game.scene, Scene::Play);
    }
};

}  // namespace

// The first pass here measures 40 ms, giving frameSeconds 0.04 and the same 0.04 added to phase.
TEST_F(Flow, TheFirstPassUsesAZeroIntervalThenMeasuresTheTicks) {
    fake.pass(40);
    EXPECT_FLOAT_EQ(game.frameSeconds, 0.04f);
    EXPECT_FLOAT_EQ(game.phase, 0.04f);
    EXPECT_EQ(fake.renders, 1);
    // The 32-bit tick count wraps harmlessly.
    fake.tick = 0xFFFFFFF0u;
    game.lastTick = 0xFFFFFFF0u;
    // Unsigned subtraction absorbs the wrap: 0xFFFFFFF0 + 0x20 leaves the counter at 0x10, and
    // 0x10 - 0xFFFFFFF0 modulo 2^32 is 0x20, or 32 ms, which is 0.032 s.
    fake.pass(0x20);
    EXPECT_FLOAT_EQ(game.frameSeconds, 0.032f);
    EXPECT_EQ(game.lastTick, 0x10u);
}

TEST_F(Flow, PhaseLosesOneUnitPerPassAfterALongInterval) {
    // The expected values fit 2.5 s added, less one unit, giving 1.5; the next pass adds nothing
    // and still takes one unit, leaving 0.5.
    fake.pass(2500);
    EXPECT_FLOAT_EQ(game.phase, 1.5f);
    fake.pass(0);
    EXPECT_FLOAT_EQ(game.phase, 0.5f);
}

TEST_F(Flow, StartFadesOutThenEntersPlayAndFadesIn) {
    fake.press(KeyCode::Return);
    // Pressing Return on Start stops the title music, plays the start cue and sets the target
    // scene, all in one pass.
    fake.pass(16);
    EXPECT_EQ(fake.stoppedMusic, std::vector<int32_t>{SoundCue::TitleMusic});
    EXPECT_EQ(game.fadeState, FadeState::FadeOut);
    EXPECT_EQ(game.nextScene, Scene::Play);
    EXPECT_TRUE(fake.played(SoundCue::GameStart));
    EXPECT_EQ(game.fadeLevel, 255.0f) << "the fade moves from the next pass on";

    fake.pass(100);
    // The fade falls 1100 per second over 0.016 s, the interval of the pass before, not the 100 ms
    // just measured: 255 - 17.6 = 237.4. The passes after it take 110 each.
    EXPECT_FLOAT_EQ(game.fadeLevel, 255.0f - 1100 * 0.016f);
    EXPECT_EQ(game.scene, Scene::Title);
    fake.pass(100);  // 237.4 - 110
    fake.pass(100);  // 127.4 - 110
    fake.pass(100);  // 17.4 - 110: ends at exactly 0 with the switch
    EXPECT_EQ(game.fadeLevel, 0.0f);
    EXPECT_EQ(game.scene, Scene::Play);
    EXPECT_EQ(game.fadeState, FadeState::FadeIn);
    EXPECT_EQ(game.stage, 1);
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.score, 0);
    EXPECT_TRUE(fake.played(SoundCue::StageMusic1));
    EXPECT_EQ(game.creatures[0].direction, Direction::Down) << "the title configuration's facing carries over";
    EXPECT_EQ(game.creatureCount, 3);

    fake.pass(1000);  // one long interval completes the fade-in at exactly 255
    fake.pass(16);
    EXPECT_EQ(game.fadeLevel, 255.0f);
    EXPECT_EQ(game.fadeState, FadeState::NoFade);
    EXPECT_EQ(game.scene, Scene::Play) << "Return still held: the latch keeps pause shut";
    fake.release(KeyCode::Return);
    // A pass with Return released lets the latch clear, so the following tap can open the pause.
    fake.pass(16);
    fake.tap(KeyCode::Return);
    EXPECT_EQ(game.scene, Scene::Pause);
}

TEST_F(Flow, TitleCursorStopsAtTheEndsAndQuitAsksToClose) {
    fake.tap(KeyCode::Up);
    // Up at the top item plays no cursor sound, so the cursor already rests on the first item.
    EXPECT_EQ(fake.countOf(SoundCue::CursorMove), 0);
    fake.press(KeyCode::Down);
    fake.passes(5);
    EXPECT_EQ(game.menuCursor, 2) << "holding Down moves one item";
    fake.releaseAll();
    fake.tap(KeyCode::Down);
    // Down at the last item stays at 2, and the count of 1 shows the bottom press made no sound
    // either.
    EXPECT_EQ(game.menuCursor, 2);
    EXPECT_EQ(fake.countOf(SoundCue::CursorMove), 1);
    fake.tap(KeyCode::Return);
    EXPECT_EQ(fake.closeRequests, 1);
    EXPECT_EQ(game.scene, Scene::Title);
}

TEST_F(Flow, TitleUpAndReturnTogetherOnQuitStartsAGame) {
    fake.tap(KeyCode::Down);
    fake.press(KeyCode::Up);
    fake.press(KeyCode::Return);
    // On the title, Up moves the cursor to 1 before Return is read, so the same pass starts a game
    // instead of closing. Compare the pause menu below, which quits.
    fake.pass();
    EXPECT_EQ(game.menuCursor, 1);
    EXPECT_EQ(game.nextScene, Scene::Play);
    EXPECT_EQ(game.fadeState, FadeState::FadeOut);
    EXPECT_EQ(fake.closeRequests, 0);
}

TEST_F(Flow, PauseResumeAndQuitToTitle) {
    startGame();
    fake.releaseAll();
    fake.passes(3);
    const float introBefore = game.introClock;
    fake.tap(KeyCode::Return);
    ASSERT_EQ(game.scene, Scene::Pause);
    fake.passes(10, 50);
    // Only one 0.016 s step, counted at 100 per second, is added. The ten 50 ms passes spent
    // paused add nothing.
    EXPECT_EQ(game.introClock, introBefore + 100 * 0.016f) << "play is frozen while paused";

    // Up and Return together on Quit: Confirm is read first, so it quits.
    fake.tap(KeyCode::Down);
    ASSERT_EQ(game.menuCursor, 2);
    fake.press(KeyCode::Up);
    fake.press(KeyCode::Return);
    fake.pass();
    // The cursor still moves to 1, but the quit chosen on 2 stands, because Confirm was taken
    // first.
    EXPECT_EQ(game.menuCursor, 1);
    EXPECT_EQ(game.fadeState, FadeState::FadeOut);
    EXPECT_EQ(game.nextScene, Scene::Title);
    fake.releaseAll();
    for (int i = 0; i < 100 && game.fadeState != FadeState::NoFade; ++i) fake.pass(16);
    EXPECT_EQ(game.scene, Scene::Title);
    EXPECT_EQ(game.stage, 0);
    EXPECT_EQ(game.menuCursor, 1);
    // Title music has played twice: once at the program's start and once on the way back.
    EXPECT_EQ(fake.countOf(SoundCue::TitleMusic), 2);
}

TEST_F(Flow, QuitFromThePauseMenuComesBackToTheTitleOnStart) {
    startGame();
    fake.releaseAll();
    fake.pass();
    fake.tap(KeyCode::Return);
    fake.tap(KeyCode::Down);
    fake.tap(KeyCode::Return);
    ASSERT_EQ(game.menuCursor, 2);
    ASSERT_EQ(game.nextScene, Scene::Title);
    for (int i = 0; i < 100 && game.fadeState != FadeState::NoFade; ++i) fake.pass(16);
    EXPECT_EQ(game.scene, Scene::Title);
    // Leaving through the pause menu puts the title cursor back on the first item, not on Quit.
    EXPECT_EQ(game.menuCursor, 1);
}

TEST_F(Flow, ResumeWithReturnHeldDoesNotReopenThePause) {
    startGame();
    fake.releaseAll();
    fake.pass();
    fake.tap(KeyCode::Return);
    ASSERT_EQ(game.scene, Scene::Pause);
    fake.press(KeyCode::Return);
    // Return held on the pause menu resumes play. Five more passes with it still down do not
    // reopen the pause, and the two toggle sounds are the opening and the closing.
    fake.pass();
    EXPECT_EQ(game.scene, Scene::Play);
    fake.passes(5);
    EXPECT_EQ(game.scene, Scene::Play);
    EXPECT_EQ(fake.countOf(SoundCue::PauseToggle), 2);
}

TEST_F(Flow, InactiveWindowFreezesEverythingButPollAndRender) {
    fake.tap(KeyCode::Return);
    fake.pass(50);
    const float level = game.fadeLevel;
    const float phase = game.phase;
    game.appActive = 0;
    fake.press(KeyCode::Down);
    // Twenty 100 ms passes with the window inactive: fade and phase stay put, while input is still
    // read and every pass still draws.
    fake.passes(20, 100);
    EXPECT_EQ(game.fadeLevel, level);
    EXPECT_EQ(game.phase, phase);
    EXPECT_EQ(game.input.downHeld, 1) << "input is still polled";
    EXPECT_EQ(fake.renders, 23);
    // Back again: the first pass uses the old interval, its clock step measures the whole gap.
    game.appActive = 1;
    fake.pass(10);
    // 20 × 100 ms + 10 ms = 2010 ms, the whole time since the last active pass.
    EXPECT_FLOAT_EQ(game.frameSeconds, 2.01f);
}

TEST_F(Flow, GameOverConfirmLeadsToTitleAndTheHeldPressDoesNothingThere) {
    startGame();
    fake.releaseAll();
    fake.pass();
    game.lives = 1;
    Creature& player = game.creatures[0];
    player.state = CreatureState::KnockedOut;
    player.y = -300;
    fake.passes(5, 100);
    ASSERT_LT(game.gameOverClock, 500.0f);
    // The further 2.5 s bring the game-over screen to where the Return pressed next is taken as
    // Confirm.
    fake.passes(25, 100);
    fake.press(KeyCode::Return);
    fake.pass();
    EXPECT_EQ(game.fadeState, FadeState::FadeOut);
    for (int i = 0; i < 100 && game.fadeState != FadeState::NoFade; ++i) fake.pass(16);
    EXPECT_EQ(game.scene, Scene::Title);
    fake.passes(5);
    EXPECT_EQ(game.scene, Scene::Title) << "Return still held from the game over";
    EXPECT_EQ(game.fadeState, FadeState::NoFade);
    fake.releaseAll();
    fake.pass();
    fake.tap(KeyCode::Return);
    EXPECT_EQ(game.nextScene, Scene::Play);
}

TEST_F(Flow, AMessagePassDoesNoGameWork) {
    int messages = 2;
    // The lambda answers Handled twice, then NoMessage. The first two passes return true without
    // drawing, and the third does a full pass with one render.
    platform.pumpMessage = [&] { return messages-- > 0 ? PumpResult::Handled : PumpResult::NoMessage; };
    EXPECT_TRUE(runLoopPass());
    EXPECT_TRUE(runLoopPass());
    EXPECT_EQ(fake.renders, 0);
    EXPECT_TRUE(runLoopPass());
    EXPECT_EQ(fake.renders, 1);
    // Quit is the only answer that makes runLoopPass return false.
    platform.pumpMessage = [] { return PumpResult::Quit; };
    EXPECT_FALSE(runLoopPass());
}

// The best shown never falls below the score: every pass that draws raises it just before the
// frame is drawn, in every scene and with the window inactive too; a pass that only handled
// a message draws nothing and leaves it alone.
TEST_F(Flow, TheDrawnBestIsNeverBelowTheScore) {
    int32_t bestWhenDrawn = -1;
    // The hook records the best at the moment of drawing, so each case checks the value on screen,
    // not just the value after the pass.
    platform.renderFrame = [&] {
        bestWhenDrawn = game.highScore;
        return int32_t{0};
    };
    struct Case {
        const char* name;
        bool playing;
        uint8_t active;
        int32_t score, best, drawn;
    };
    const Case cases[] = {
        {"title, score above the best", false, 1, 450, 300, 450},
        {"title, inactive window", false, 0, 7, 6, 7},
        {"title, best above the score", false, 1, 1234, 5000, 5000},
        {"play, score above the best", true, 1, 65535, 0, 65535},
        {"play, inactive window", true, 0, 20, 10, 20},
        {"play, equal", true, 1, 300, 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture starts on the title, so the title cases run first and the first playing case
        // starts a game once. Later playing cases stay in that game.
        if (c.playing && game.scene != Scene::Play) startGame();
        game.appActive = c.active;
        game.score = c.score;
        game.highScore = c.best;
        bestWhenDrawn = -1;
        fake.pass();
        EXPECT_EQ(bestWhenDrawn, c.drawn);
        EXPECT_EQ(game.highScore, c.drawn);
    }
    // Every pass now only handles a message, so renderFrame is never called and bestWhenDrawn
    // keeps its -1 marker.
    platform.pumpMessage = [] { return PumpResult::Handled; };
    game.score = 450;
    game.highScore = 300;
    bestWhenDrawn = -1;
    fake.pass();
    EXPECT_EQ(bestWhenDrawn, -1);
    EXPECT_EQ(game.highScore, 300) << "a pass that draws nothing raised the best";
}
