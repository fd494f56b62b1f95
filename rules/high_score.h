// The best score in "high.dat" in the current directory: two bytes, high byte first.
#pragma once

void loadHighScore();
void saveHighScore();

// Off while a recording plays back: a replayed game never writes the file.
void allowHighScoreSaving(bool allowed);
