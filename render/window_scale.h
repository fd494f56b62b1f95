// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// The largest whole-number enlargement of the 640 x 480 picture a window may ask for: the
// option, the setting, the fit to the desktop and the Settings page's values all stop here.
#pragma once

constexpr int kLargestWindowScale = 8;
