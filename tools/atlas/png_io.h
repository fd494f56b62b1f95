// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Reading and writing canvases as RGBA PNG files through SDL2_image.
#pragma once

#include <string>

#include "tools/atlas/art_canvas.h"

namespace art {

bool savePng(const Canvas& c, const std::string& path);
// Loads any PNG as ARGB; an empty canvas when it cannot be read.
Canvas loadPng(const std::string& path);
// Loads a built atlas as the game sees it (exact opaque white made transparent); false, with a
// line on stderr, when the file is not a 1024 x 1024 atlas.
bool loadAtlasAsDrawn(const std::string& path, Canvas& out);

}  // namespace art
