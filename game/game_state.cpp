/*
 * Defines the single global GameState, game, that the other files share.
 */
#include "game/game_state.h"

GameState game;
