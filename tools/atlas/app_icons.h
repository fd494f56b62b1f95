// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The application icons of the desktop menu, one picture per size, each drawn for
// its size: pixel art is only ever enlarged by whole factors, so every size stays crisp.
#pragma once

#include <vector>

#include "tools/atlas/art_canvas.h"

namespace art {

// The sizes installed into the hicolor icon theme.
const std::vector<int>& appIconSizes();

// The icon at one of appIconSizes(); an empty canvas for any other size.
Canvas drawAppIcon(int size);

// Every pixel of `c` as a factor x factor block.
Canvas enlarged(const Canvas& c, int factor);

}  // namespace art
