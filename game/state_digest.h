// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// A fingerprint of every game field, so two runs can be compared for exact equality.
#pragma once

#include <cstdint>

uint64_t gameStateDigest();
