// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// What moves on the board: pickups, the queue with its exit cover, and the
// creatures in the maze.
#include <algorithm>

#include "core/game_state.h"
#include "render/sprite_batch.h"

namespace {

// The highest creature index the drawing loops visit.
int32_t lastCreatureIndex() { return std::min(game.creatureSlots, kCreatureTableSize - 1); }

}  // namespace

int32_t animationFrame(float phase) {
    if (phase > 0.25f && phase < 0.5f) return 1;
    if (phase > 0.75f) return 2;
    return 0;
}

void drawPickups() {
    const int32_t slots = std::min(game.pickupSlots, kPickupTableSize);
    for (int i = 0; i < slots; ++i) {
        const Pickup& p = game.pickups[i];
        if (p.state == CreatureState::Absent) continue;
        AtlasRect rect = atlas::PickupIcon(p.kind);
        float y = p.y;
        // A rising pickup grows out of the floor: only its top rows show, pushed down.
        if (p.state == CreatureState::Rising) {
            rect.bottom -= static_cast<int32_t>(p.rise);
            y += p.rise;
        }
        drawSprite(rect, p.x, y, kOpaqueWhite);
    }
}

void drawQueuedCreatures() {
    const uint32_t color = fadeColor();
    for (int n = lastCreatureIndex(); n >= 0; --n) {
        const Creature& cr = game.creatures[n];
        if (cr.state != CreatureState::Queued) continue;
        drawSprite(atlas::CreatureColorLayer(cr.species, cr.color), cr.x, cr.y, color);
        drawSprite(atlas::CreaturePoseLayer(cr.species, cr.direction, 0), cr.x, cr.y, color);
    }
}

void drawQueueExitCover() {
    const AtlasRect cut = atlas::StagePattern(patternNumber(), 18, 20);
    drawSprite(cut, 440, 20, kOpaqueWhite);
    drawSprite(cut, 458, 20, kOpaqueWhite);
    drawSprite(cut, 440, 40, kOpaqueWhite);
    drawSprite(cut, 458, 40, kOpaqueWhite);
}

void drawFieldCreatures() {
    const int32_t frame = animationFrame(game.phase);
    // From the highest index down, so the player (index 0) ends on top.
    for (int n = lastCreatureIndex(); n >= 0; --n) {
        const Creature& cr = game.creatures[n];
        if (cr.state == CreatureState::Absent || cr.state == CreatureState::Queued) continue;
        const bool rising = cr.state == CreatureState::Rising;
        AtlasRect colorRect = atlas::CreatureColorLayer(cr.species, cr.color);
        AtlasRect poseRect = atlas::CreaturePoseLayer(cr.species, cr.direction, frame);
        float y = cr.y;
        if (rising) {
            // Early in a rise the height goes negative; the device skips such sprites.
            colorRect.bottom = colorRect.top + 30 - static_cast<int32_t>(cr.rise);
            poseRect.bottom = colorRect.bottom;
            y += cr.rise;
        }
        const bool translucent = rising || cr.state == CreatureState::FadingIn;
        const uint32_t color = translucent ? tint(truncAlpha(cr.opacity)) : kOpaqueWhite;
        drawSprite(colorRect, cr.x, y, color);
        drawSprite(poseRect, cr.x, y, kOpaqueWhite);
    }
}
