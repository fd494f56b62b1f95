// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Found first by the mixer's own files, so that including fluidsynth.h there fails the build: the page
// compiles the mixer with neither FluidSynth nor the desktop's SDL.
#error "the mixer's files stand without fluidsynth.h"
