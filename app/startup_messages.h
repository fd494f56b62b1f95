// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// What start-up tells the player when a step fails, before the program ends.
#pragma once

namespace StartupMessage {
constexpr const char* Caption = "初期化失敗";
constexpr const char* Window = "アプリケーションの初期化を失敗しました(´･ω･`)";
constexpr const char* Graphics = "DirectX Graphicsの初期化を失敗しました(´･ω･`)";
constexpr const char* Input = "DirectX Inputの初期化を失敗しました(´･ω･`)";
constexpr const char* Sound = "DirectX Musicの初期化を失敗しました(´･ω･`)";
}  // namespace StartupMessage

// Shows the message in a box (when a display can show one) and writes it to stderr. An end
// signal while the box is up takes the box down and returns at once.
void showStartupFailure(const char* text);
