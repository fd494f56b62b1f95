/*
 * Folds the game's state into one 64-bit FNV-1a value by feeding each listed field's own bytes in
 * a fixed order, so struct padding never enters. A replay compares this value with a recording's
 * final digest. A field left out can never cause a mismatch, and any change to the field set or
 * their order changes every digest.
 */
#include "sim/state_digest.h"

#include <cstring>

#include "core/game_state.h"

namespace {

// FNV-1a over the fields one by one (never over padding).
struct Digest {
    // The standard 64-bit FNV offset basis. Each byte is xored in and then multiplied by the FNV
    // prime.
    uint64_t value = 1469598103934665603ULL;
    void bytes(const void* data, size_t size) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ULL;
    }
    template <typename T>
    void add(const T& field) {
        bytes(&field, sizeof field);
    }
};

}  // namespace

uint64_t gameStateDigest() {
    Digest d;
    // Order matters: feeding the same fields in another order gives a different value.
    d.add(game.scene), d.add(game.nextScene), d.add(game.fadeState), d.add(game.fadeLevel), d.add(game.menuCursor);
    d.add(game.frameSeconds), d.add(game.phase), d.add(game.lastTick), d.add(game.frameTick), d.add(game.appActive);
    const InputState& in = game.input;
    d.add(in.leftHeld), d.add(in.rightHeld), d.add(in.upHeld), d.add(in.downHeld), d.add(in.confirmHeld);
    d.add(in.upLatch), d.add(in.downLatch), d.add(in.confirmLatch);
    d.add(game.stage), d.add(game.score), d.add(game.highScore), d.add(game.lives), d.add(game.timeLeft);
    d.add(game.wallStyle), d.add(game.introClock), d.add(game.clearClock), d.add(game.gameOverClock);
    d.add(game.bonusFraction), d.add(game.releaseTimer), d.add(game.pickupTimer);
    for (const Creature& c : game.creatures) {
        d.add(c.species), d.add(c.x), d.add(c.y), d.add(c.speed), d.add(c.state), d.add(c.color);
        d.add(c.alertness), d.add(c.moving), d.add(c.rise), d.add(c.opacity), d.add(c.targetX), d.add(c.targetY);
        d.add(c.direction);
    }
    d.add(game.creatureSlots), d.add(game.creatureCount), d.add(game.activeLimit);
    for (const Pickup& p : game.pickups) d.add(p.x), d.add(p.y), d.add(p.state), d.add(p.kind), d.add(p.rise);
    d.add(game.pickupSlots);
    // Wall arrays go in whole, byte for byte.
    d.bytes(game.hWalls, sizeof game.hWalls);
    d.bytes(game.vWalls, sizeof game.vWalls);
    // The random state is included, so runs that differ only in their pending random numbers still
    // get different digests.
    d.add(game.randomState);
    return d.value;
}
