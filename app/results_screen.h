// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The results card in the window: after the confirm that leaves a game over, once the game
// has faded out and before the title comes in. While it is open the game's loop does not run
// and its clock stands still, so the game's recording is what it would be without the card.
#pragma once

#include <SDL.h>

bool resultsCardOpen();
// Forgets a card left open when the program ended (Escape on it), for a program begun anew.
void closeResultsScreen();
// After each pass of the game's loop: opens the card when a game over has just been left.
void watchForGameEnd();
// The event pump hands events here before the game sees them; true when the card took it.
bool resultsCardTakesEvent(const SDL_Event& event);
// The card's frame, drawn and shown while it is open.
void showResultsCardFrame();
