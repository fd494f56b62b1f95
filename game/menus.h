// The title menu (Start, Quit) and the pause menu (Resume, Quit).
#pragma once

void updateTitleMenu();
void updatePauseMenu();
