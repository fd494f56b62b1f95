// One pass of the play scene.
#pragma once

void updatePlay();

// Adds points and keeps the score within 0..65535.
void addScore(int points);
