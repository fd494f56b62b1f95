// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Where every picture lies in "help.png", the image of the help and settings screen, and where
// the screen shows it. Shared by the tool that draws the image and by the screen that cuts
// sprites from it; the game's own atlas knows nothing of it.
#pragma once

#include <cstdint>

#include "render/atlas_table.h"
#include "render/pixel_text.h"

constexpr int32_t kHelpSheetWidth = 1280;
constexpr int32_t kHelpSheetHeight = 1120;

namespace helpsheet {

// The pages, each a whole 640 x 480 screen with everything on it that never changes.
constexpr AtlasRect HowToPlayPage{0, 0, 640, 480};
constexpr AtlasRect SettingsPage{640, 0, 1280, 480};
// The results card shown after a game over: its plate and heading.
constexpr AtlasRect ResultsPage{0, 640, 640, 1120};
// The records: the tabs, the columns' headings and the notes; the games are written at run time.
constexpr AtlasRect RecordsPage{640, 640, 1280, 1120};
// Covers the choices at the foot of "How to play" on the first start: any key goes on.
constexpr AtlasRect FirstStartBand{0, 480, 622, 511};

// The pieces drawn over a page.
constexpr AtlasRect Cursor{640, 480, 656, 496};       // the menus' cursor
constexpr AtlasRect RowFrame{0, 520, 608, 544};       // around the chosen line of Settings
constexpr AtlasRect ItemFrame{0, 552, 128, 580};      // around the chosen choice of How to play
constexpr AtlasRect LetterFrame{700, 480, 722, 504};  // around the initial being changed
constexpr AtlasRect BarStep(bool on) { return on ? AtlasRect{660, 480, 672, 496} : AtlasRect{676, 480, 688, 496}; }

// The letters for text drawn at run time, one strip of the game's lettering per color, on
// nothing (they go over the pages' plates).
enum class TextColor { Body, Gold, Key, Count };
constexpr GlyphStrip TextStrip(TextColor color) { return {0, 590 + 16 * int(color)}; }

}  // namespace helpsheet

// Where things stand on the screen, in the 640 x 480 picture.
namespace helplayout {

// The band at the foot of How to play: its choices, Settings, Records and Back, side by side, or
// on the first start the band that says any key goes on.
constexpr int kBandY = 440;
constexpr int kFirstStartBandX = 9;
constexpr int kHowToChoiceCount = 3;
// Where each choice's frame starts: the frames stay inside the plate's rim (x 8-631, y 8-471).
constexpr int kHowToChoiceX[kHowToChoiceCount] = {232, 364, 496};
constexpr int kHowToChoiceY = 441;
constexpr int kChoiceCursorX = 8;  // from a choice's frame to its cursor
constexpr int kChoiceTextX = 30;   // and to its name

// The lines of Settings, one below the other from the top; the notes at the foot stand below
// the last line's place.
constexpr int kFirstLineY = 54;
constexpr int kLinePitch = 24;
constexpr int settingsLineY(int line) { return kFirstLineY + kLinePitch * line; }
constexpr int kSettingsFootY = 392;  // the rule above the notes
constexpr int kFrameX = 16;          // the chosen line's frame
constexpr int kCursorX = 26;         // the cursor before the chosen line or choice
constexpr int kLabelX = 52;          // the names of the lines
constexpr int kTextDown = 5;         // from a line's top to its letters' top
constexpr int kPieceDown = 4;        // from a line's top to a cursor or bar step
constexpr int kValueX = 232;         // the values, and the first step of a bar
constexpr int kValueRight = 616;     // where values end
constexpr int kBarStepWidth = 14;    // from one step of a bar to the next
constexpr int kKeySlotWidth = 146;   // each key of a key line; the pad's button stands at the right
constexpr int keySlotX(int slot) { return kValueX + kKeySlotWidth * slot; }

// The keys on How to play, drawn at run time from the bindings.
constexpr int kHowToKeysX = 204, kHowToPadX = 460;  // the columns of keys and pad buttons
constexpr int kHowToKeysWidth = kHowToPadX - 8 - kHowToKeysX;
constexpr int kHowToFirstKeyRowY = 342;  // the walking row; the choosing row is next
constexpr int kHowToRowPitch = 18;

// The tabs at the top of every page of the screen: How to play, Settings, Records.
constexpr int kTabCount = 3;
constexpr int kTabLeft[kTabCount] = {16, 212, 356};
constexpr int kTabRight[kTabCount] = {204, 348, 484};

// The records: a line of headings, then a game a line, best first; each column starts at its x.
enum RecordColumn { Place, Initials, Score, Stage, Date, Played, RecordColumnCount };
constexpr int kRecordColumnX[RecordColumnCount] = {28, 76, 140, 244, 326, 536};
constexpr const char* kRecordHeadings[RecordColumnCount] = {"", "NAME", "SCORE", "STAGE", "DATE", "PLAYED"};
constexpr int kRecordRuleDown = 18;  // from the headings' top to the rule under them
constexpr int kRecordHeadingY = 58;
constexpr int kFirstRecordY = 84;
constexpr int kRecordPitch = 28;
constexpr int recordLineY(int place) { return kFirstRecordY + kRecordPitch * (place - 1); }
constexpr int kRecordsFootY = 392;  // the rule above the notes
constexpr int recordsNoteY(int note) { return kRecordsFootY + 7 + 17 * note; }
// Why the chosen game cannot be watched, between the table and the notes.
constexpr int kRecordNoteY = 366;

// The results card: a label column and a value column, one line under the other, the
// initials in frames; below them the records around the game's place, in the Records page's
// columns; and the notes at the foot below a rule.
constexpr int kResultsHeadingBottom = 48;  // the rule under the heading
constexpr int kResultsLabelX = 52;
constexpr int kResultsValueX = 300;
constexpr int kResultsFirstLineY = 74;
constexpr int kResultsLinePitch = 25;
constexpr int resultsLineY(int line) { return kResultsFirstLineY + kResultsLinePitch * line; }
constexpr int kInitialPitch = 28;                      // from one initial's frame to the next
constexpr int kResultsSaveFailureY = resultsLineY(6);  // a best that could not be saved, in words
constexpr int kResultsTableHeadingY = 248;             // the columns' headings, a rule under them
constexpr int kResultsFirstTableY = 274;               // the first game shown
constexpr int kResultsTablePitch = 20;
constexpr int kResultsTableRows = 5;
constexpr int resultsTableY(int row) { return kResultsFirstTableY + kResultsTablePitch * row; }
constexpr int kResultsFootY = 380;  // the rule above the notes
constexpr int kResultsNotePitch = 20;

}  // namespace helplayout
