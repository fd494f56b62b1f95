// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "sim/simulator.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/game_state.h"
#include "core/platform.h"
#include "game/frame_driver.h"
#include "game/initial_state.h"
#include "game/pass_player.h"
#include "game/pass_recorder.h"
#include "game/state_digest.h"
#include "game/state_snapshot.h"
#include "input/key_codes.h"
#include "rules/high_score.h"
#include "rules/random.h"
#include "sim/invariants.h"

namespace {

// 0xFFFF0000 is 65536 short of 2^32, so the 32-bit tick wraps to zero after 65.536 s of simulated
// clock.
constexpr uint32_t kStartTick = 0xFFFF0000u;  // close to the wrap, so runs cross it
// Problems after the 50th are dropped, but passes and games go on.
constexpr size_t kMaxProblems = 50;

// Runs in a scratch directory so "high.dat" of a simulated game touches nothing real.
class ScratchDirectory {
  public:
    // Remembers the working directory, creates a unique /tmp directory from the pattern (mkdtemp
    // replaces the Xs) and enters it. If either step fails, path_ stays empty and the run stays in
    // the current directory.
    ScratchDirectory() {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) previous_ = cwd;
        char pattern[] = "/tmp/pimble-sim-XXXXXX";
        if (mkdtemp(pattern) && chdir(pattern) == 0) path_ = pattern;
    }
    // Goes back first. If that fails, the scratch directory is left on disk; otherwise it is
    // removed with its contents and errors are ignored.
    ~ScratchDirectory() {
        if (!previous_.empty() && chdir(previous_.c_str()) != 0) return;
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }

  private:
    std::string previous_;
    std::string path_;
};

// The headless platform: a clock that moves by the chosen interval, and the keys of the pass.
struct HeadlessPlatform {
    // runSimulation advances this before each pass; readTick returns it unchanged.
    uint32_t tick = kStartTick;
    // The logical-key bits of the current pass, handed to fillKeys to fill the 256-entry key
    // array.
    uint8_t input = 0;
    bool closeRequested = false;

    // The hooks capture this, so the object must stay alive until resetPlatform replaces them;
    // runSimulation resets before returning.
    void install() {
        resetPlatform();
        platform.readTick = [this] { return tick; };
        platform.readKeyboard = [this](uint8_t keys[256]) {
            fillKeys(input, keys);
            return true;
        };
        // Set by the title's Quit. runSimulation checks it after every pass and stops the run.
        platform.requestClose = [this] { closeRequested = true; };
    }
};

// Follows the games as they are played: where each begins and ends, and what broke.
class GameTracker {
  public:
    // Which players: the simulator's own, or whoever made a recording. What a player may do
    // (wait at GAME OVER as long as they like) is checked only of our own.
    enum class Players { Ours, Recorded };
    GameTracker(SimResult& result, Players players) : result_(result), players_(players) {}

    // Called once after each pass. It opens a report when Play is entered, updates it while
    // playing and closes it back at the title. Invariants are checked on every pass, whether or
    // not a game is on.
    void afterPass(long long pass) {
        if (game.scene == Scene::Play && !playing_) {
            playing_ = true;
            current_ = GameReport{};
            livesBefore_ = game.lives;
        }
        if (playing_) {
            current_.gameSeconds += game.frameSeconds;
            current_.stageReached = std::max(current_.stageReached, game.stage);
            current_.score = game.score;
            // Only drops are counted; a gain just moves the baseline. For example, lives going 3,
            // 2, 3, 1 count 3 lost.
            if (game.lives < livesBefore_) current_.livesLost += livesBefore_ - game.lives;
            livesBefore_ = game.lives;
            if (game.gameOverClock != 500.0f) current_.endedByGameOver = true;
            // Our players confirm a finished game soon: it must reach the title soon after.
            if (current_.endedByGameOver && game.gameOverClock >= 400.0f) ++passesWaitingAtGameOver_;
            if (players_ == Players::Ours && passesWaitingAtGameOver_ > 400)
                problem(pass, "game over does not lead back to the title");
            // A game ends at the first title pass that is not fading out.
            if (game.scene == Scene::Title && game.fadeState != FadeState::FadeOut) finishGame();
        }
        std::vector<std::string> broken;
        checkInvariants(broken);
        for (const std::string& what : broken) problem(pass, what);
        // Outside the title, keeps the largest number of creatures out of the queue above
        // activeLimit. Since it starts at 0, only a real excess raises it.
        if (game.scene != Scene::Title)
            result_.mostInPlayOverLimit =
                std::max(result_.mostInPlayOverLimit, creaturesOutOfTheQueue() - game.activeLimit);
    }

    bool playing() const { return playing_; }
    double currentSeconds() const { return current_.gameSeconds; }
    // Closes the current report as cut off. If the scene is still Play, the next afterPass opens a
    // fresh report for the same play.
    void cutOff() {
        current_.cutOff = true;
        finishGame();
    }

  private:
    // Each finished game grows result_.games, which is what runSimulation's loop counts.
    void finishGame() {
        playing_ = false;
        passesWaitingAtGameOver_ = 0;
        result_.games.push_back(current_);
    }
    void problem(long long pass, const std::string& what) {
        if (result_.problems.size() < kMaxProblems)
            result_.problems.push_back("pass " + std::to_string(pass) + ": " + what);
    }

    // A borrowed reference: the tracker must not outlive the SimResult it fills.
    SimResult& result_;
    Players players_;
    bool playing_ = false;
    GameReport current_;
    int livesBefore_ = 0;
    int passesWaitingAtGameOver_ = 0;
};

// A fresh state comes first, then the hooks, then lastTick equal to the clock, then the seed, and
// only then initGameState.
void startProgram(HeadlessPlatform& headless, uint64_t seed) {
    game = GameState{};
    headless.install();
    game.appActive = 1;
    game.lastTick = headless.tick;
    seedRandom(seed);
    initGameState();
}

// With longShare 0.1, about one pass in ten draws from the long range. The rest draw from minMs to
// maxMs, which must not be reversed.
uint32_t chooseInterval(const IntervalChoice& choice, std::mt19937_64& rng) {
    if (choice.longShare > 0 && std::uniform_real_distribution<double>(0, 1)(rng) < choice.longShare)
        return std::uniform_int_distribution<uint32_t>(choice.longMinMs, choice.longMaxMs)(rng);
    return std::uniform_int_distribution<uint32_t>(choice.minMs, choice.maxMs)(rng);
}

}  // namespace

// Each pass draws an interval, chooses keys from the state the last pass left, advances the clock,
// runs the real loop pass and tracks it. The run stops when enough games are reported or Quit is
// chosen.
SimResult runSimulation(const SimConfig& config, Recording* record) {
    ScratchDirectory scratch;
    HeadlessPlatform headless;
    SimResult result;
    GameTracker tracker(result, GameTracker::Players::Ours);
    // Inputs and intervals come from their own generator, seeded from the seed mixed with a
    // constant. It is kept apart from the game's state seeded by seedRandom.
    std::mt19937_64 rng(config.seed ^ 0x5EEDF00DULL);
    startProgram(headless, config.seed);
    PassRecorder recorder;
    if (record) {
        *record = Recording{};
        record->seed = config.seed;
        record->recordedBy = "pimbleroo-sim";
        // The start state is taken after startProgram, so it already includes initGameState's
        // work.
        record->startState = encodeStartState(game);
        // The recorder hands over each pass when the next one begins, so a pass is stored only
        // once it is complete.
        recorder.onPassStart = [record](const RecordedPass* previous) {
            if (previous) record->passes.push_back(*previous);
        };
        recorder.attach();
    }

    while (static_cast<int>(result.games.size()) < config.games) {
        const uint32_t interval = chooseInterval(config.interval, rng);
        // The previous input is passed so policies can hold arrows or press a key afresh.
        headless.input = chooseInput(config.policy, rng, headless.input);
        headless.tick += interval;
        runLoopPass();
        tracker.afterPass(result.passes++);
        if (headless.closeRequested) break;  // the title's Quit ends the program
        // A game past maxGameSeconds is cut off and counts toward config.games.
        if (tracker.playing() && tracker.currentSeconds() > config.maxGameSeconds) tracker.cutOff();
    }
    recorder.detach();
    // The digest is taken after detaching, from the state the last pass left.
    result.finalDigest = gameStateDigest();
    if (record) {
        record->finalDigest = result.finalDigest;
        record->finalScore = game.score;
    }
    resetPlatform();
    return result;
}

SimResult replayRecording(const Recording& recording) {
    ScratchDirectory scratch;
    SimResult result;
    GameTracker tracker(result, GameTracker::Players::Recorded);
    // Starts from a fresh state and a bare platform; the PassPlayer is attached before the first
    // pass.
    game = GameState{};
    resetPlatform();
    // High score saving is off for the whole replay and switched back on afterwards.
    allowHighScoreSaving(false);
    PassPlayer player(recording);
    player.attach();
    while (runLoopPass()) tracker.afterPass(result.passes++);
    // The player's own count replaces the loop counter as the reported pass total.
    result.passes = static_cast<long long>(player.passesPlayed());
    result.playedMilliseconds = player.playedMilliseconds();
    result.finalDigest = gameStateDigest();
    player.detach();
    allowHighScoreSaving(true);
    resetPlatform();
    return result;
}

// Games that neither ended by game over nor were cut off are counted as quit.
std::string summarize(const SimConfig& config, const SimResult& result) {
    std::ostringstream out;
    int gameOvers = 0, cutOff = 0, bestStage = 0, bestScore = 0, livesLost = 0;
    double stages = 0, score = 0, seconds = 0;
    for (const GameReport& g : result.games) {
        gameOvers += g.endedByGameOver;
        cutOff += g.cutOff;
        bestStage = std::max(bestStage, g.stageReached);
        bestScore = std::max(bestScore, g.score);
        livesLost += g.livesLost;
        stages += g.stageReached;
        score += g.score;
        seconds += g.gameSeconds;
    }
    // At least 1, so zero games give means of 0.
    const double n = std::max<size_t>(1, result.games.size());
    char line[512];
    std::snprintf(line, sizeof line,
                  "policy %s seed %llu: %zu games (%d game over, %d quit, %d cut off), %lld passes\n"
                  "  stage reached: mean %.2f, best %d; score: mean %.1f, best %d; lives lost %d; "
                  "game time %.0f s (mean %.1f s)\n"
                  "  creatures in play above activeLimit: at most %d\n"
                  "  invariants broken: %zu; final state %016llx\n",
                  policyName(config.policy), static_cast<unsigned long long>(config.seed), result.games.size(),
                  gameOvers, static_cast<int>(result.games.size()) - gameOvers - cutOff, cutOff, result.passes,
                  stages / n, bestStage, score / n, bestScore, livesLost, seconds, seconds / n,
                  std::max(0, result.mostInPlayOverLimit), result.problems.size(),
                  static_cast<unsigned long long>(result.finalDigest));
    out << line;
    for (const std::string& p : result.problems) out << "  ! " << p << "\n";
    return out.str();
}

std::string describeGames(const SimResult& result) {
    std::string out;
    char line[160];
    for (size_t i = 0; i < result.games.size(); ++i) {
        const GameReport& g = result.games[i];
        // Cut off takes precedence over game over in the label.
        std::snprintf(line, sizeof line, "game %zu: stage %d, score %d, lives lost %d, %.1f s, %s\n", i + 1,
                      g.stageReached, g.score, g.livesLost, g.gameSeconds,
                      g.cutOff ? "cut off" : (g.endedByGameOver ? "game over" : "quit"));
        out += line;
    }
    return out;
}
