// The best score in "high.dat" in the current directory: two bytes, high byte first.
#pragma once

void loadHighScore();
void saveHighScore();
