// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The one record of all game state, read and written directly by every subsystem.
#pragma once

#include <cstdint>

// Enumerations are kept as plain 32-bit integers so that a stored value can be
// checked for validity; the names live in small namespaces to avoid clashes.
namespace Scene {
enum : int32_t { Title = 1, Play = 4, Pause = 5 };
}
namespace FadeState {
enum : int32_t { NoFade = 0, FadeOut = 1, FadeIn = 2 };
}
namespace CreatureState {
enum : int32_t { Absent = 0, Active = 1, FadingIn = 2, KnockedOut = 3, Queued = 4, Rising = 5 };
}
namespace Direction {
enum : int32_t { Right = 0, Left = 1, Up = 2, Down = 3 };
}
namespace CreatureColor {
enum : int32_t { Color1 = 1, Color2 = 2, Color3 = 3, Uncolored = 5 };
}
namespace SoundCue {
enum : int32_t {
    TitleMusic = 0,
    StageMusic1 = 1,
    StageMusic2 = 2,
    StageMusic3 = 3,
    CursorMove = 4,
    GameStart = 5,
    PickupAppears = 6,
    CreatureKnockedOut = 7,
    PlayerKnockedOut = 8,
    TimeUp = 9,
    PickupTaken = 10,
    GameOver = 11,
    PauseToggle = 12,
    StageClear = 13,
    Count  // how many cues there are
};
}  // namespace SoundCue

struct Creature {
    int32_t species = 0;
    float x = 0;
    float y = 0;
    float speed = 100;
    int32_t state = CreatureState::Absent;
    int32_t color = CreatureColor::Color1;
    int32_t alertness = 1;
    int32_t moving = 0;
    float rise = 0;
    float opacity = 0;
    float targetX = 0;
    float targetY = 0;
    int32_t direction = Direction::Right;
};

struct Pickup {
    float x = 0;
    float y = 0;
    int32_t state = CreatureState::Absent;
    int32_t kind = 0;
    float rise = 0;
};

// Logical buttons (held flags) and the latches of one-shot presses.
struct InputState {
    uint8_t leftHeld = 0;
    uint8_t rightHeld = 0;
    uint8_t upHeld = 0;
    uint8_t downHeld = 0;
    uint8_t confirmHeld = 0;
    uint8_t upLatch = 0;
    uint8_t downLatch = 0;
    uint8_t confirmLatch = 0;
};

// Platform objects are opaque to the logic; the platform layer defines them.
struct AppWindow;
struct GraphicsDevice;
struct InputDevices;
struct SoundEngine;

constexpr int32_t kCreatureTableSize = 16;
constexpr int32_t kPickupTableSize = 5;
constexpr int32_t kMazeSize = 10;

struct GameState {
    // Screen flow.
    int32_t scene = Scene::Title;
    int32_t nextScene = Scene::Title;
    int32_t fadeState = FadeState::NoFade;
    float fadeLevel = 255;
    int32_t menuCursor = 1;

    // Frame clock.
    float frameSeconds = 0;
    float phase = 0;
    uint32_t lastTick = 0;
    uint32_t frameTick = 0;
    uint8_t appActive = 0;

    InputState input;

    // Game progress.
    int32_t stage = 0;
    int32_t score = 0;
    int32_t highScore = 0;
    int32_t lives = 0;
    float timeLeft = 0;
    int32_t wallStyle = 0;

    // Stage sequence clocks (100 per second; 500 marks an idle sequence).
    float introClock = 0;
    float clearClock = 0;
    float gameOverClock = 0;
    float bonusFraction = 0;
    float releaseTimer = 0;
    float pickupTimer = 0;

    Creature creatures[kCreatureTableSize];
    int32_t creatureSlots = 15;
    int32_t creatureCount = 0;
    int32_t activeLimit = 0;

    Pickup pickups[kPickupTableSize];
    int32_t pickupSlots = 5;

    // hWalls[c][j]: c = 1..10, j = 1..11. vWalls[i][r]: i = 0..10, r = 1..10.
    // Index 0 of c and j and of r is unused.
    int32_t hWalls[kMazeSize + 1][kMazeSize + 2] = {};
    int32_t vWalls[kMazeSize + 1][kMazeSize + 1] = {};

    // State of the game's own random generator, so a recorded run replays exactly.
    uint64_t randomState = 0;

    // Platform objects, created by the start-up chain and released at shutdown.
    AppWindow* mainWindow = nullptr;
    GraphicsDevice* graphics = nullptr;
    InputDevices* inputDevices = nullptr;
    SoundEngine* sound = nullptr;
};

// The single instance, alive for the whole program.
extern GameState game;

inline int32_t& hWall(int c, int j) { return game.hWalls[c][j]; }
inline int32_t& vWall(int i, int r) { return game.vWalls[i][r]; }
