// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/results_card.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/help_menu.h"
#include "render/help_sheet.h"

namespace {

namespace hl = helplayout;
namespace hs = helpsheet;

constexpr int kInitials = 3;

// Three capitals: what the records' lines allow, filled with 'A'.
std::string threeInitials(const std::string& initials) {
    // Keeps the first three capitals and pads with 'A': "ab" gives "AAA", "AbC" gives "ACA",
    // "ABCD" gives "ABC".
    std::string three;
    for (char c : initials)
        if (std::isupper(static_cast<unsigned char>(c)) && three.size() < kInitials) three += c;
    three.resize(kInitials, 'A');
    return three;
}

std::string placeText(int place) {
    // Only places 1 to 3 get ST, ND and RD; place 4 reads "4TH OF THE ", then kRecordCount, then "
    // BEST".
    const char* suffix = place == 1 ? "ST" : place == 2 ? "ND" : place == 3 ? "RD" : "TH";
    return std::to_string(place) + suffix + " OF THE " + std::to_string(kRecordCount) + " BEST";
}

// Returns the width drawn.
int write(std::vector<Sprite>& sprites, hs::TextColor color, const std::string& text, int x, int y) {
    // The text is cut so that it ends 16 pixels short of the 640-wide card's right edge, measured
    // from x.
    return drawText(sprites, hs::TextStrip(color), fitText(text, 640 - 16 - x), x, y);
}

}  // namespace

void openResultsCard(ResultsCard& card, const GameRecord& game, bool recorded, const std::vector<GameRecord>& table,
                     int64_t bestBefore, int64_t bestAfter, const std::string& saveFailure) {
    // The whole card is reset first, so nothing from an earlier game carries over.
    card = ResultsCard{};
    card.open = true;
    card.game = game;
    // The card starts on the initials last used in the table, reduced to three capitals, and the
    // game carries them until the player changes them.
    card.defaultInitials = threeInitials(lastInitials(table));
    card.game.initials = card.defaultInitials;
    card.recorded = recorded;
    std::vector<GameRecord> after = table;
    // Only a recorded game that scored gets a place. addRecord works on the copy, so the caller's
    // table is unchanged, and records holds the table with this game in it.
    card.place = recorded && game.score > 0 ? addRecord(after, card.game) : 0;
    card.records = after;
    card.best = std::max(bestBefore, bestAfter);
    // Compared only with the best before the game, so a game that merely equals it is no new best.
    card.newBest = game.score > bestBefore;
    card.saveFailure = saveFailure;
}

bool asksForInitials(const ResultsCard& card) { return card.place > 0; }

bool pressResultsCard(ResultsCard& card, CardPress press) {
    if (!card.open) return false;
    std::string& initials = card.game.initials;
    switch (press) {
        // Confirm and Skip close the card even when no initials are asked for; Skip restores the
        // defaults set on opening.
        case CardPress::Confirm: card.open = false; return true;
        case CardPress::Skip:
            initials = card.defaultInitials;
            card.open = false;
            return true;
        default: break;
    }
    if (!asksForInitials(card)) return false;
    // On a card opened by openResultsCard, initials has three letters and the clamps below keep
    // initial between 0 and 2, so this index stays in range.
    char& letter = initials[card.initial];
    switch (press) {
        // Letters wrap: Up on 'Z' gives 'A', and Down on 'A' gives 'Z'.
        case CardPress::Up: letter = letter == 'Z' ? 'A' : char(letter + 1); break;
        case CardPress::Down: letter = letter == 'A' ? 'Z' : char(letter - 1); break;
        // Moving stops at the first and last initial; it does not wrap.
        case CardPress::Left: card.initial = std::max(0, card.initial - 1); break;
        case CardPress::Right: card.initial = std::min(kInitials - 1, card.initial + 1); break;
        default: break;
    }
    return false;
}

std::string playedTimeText(int64_t seconds) {
    char text[32];
    // 3725 seconds give "1:02:05"; below an hour the minutes are unpadded, so 151 gives "2:31".
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    return text;
}

int firstShownPlace(const ResultsCard& card) {
    const int count = int(std::min(card.records.size(), kRecordCount));
    // Records scoring 900, 500 and 500 put an unplaced game of 500 fourth.
    int place = card.place;
    if (place == 0)  // after every game that scored as much: the earlier game stays ahead
        place = 1 + int(std::count_if(card.records.begin(), card.records.begin() + count,
                                      [&card](const GameRecord& r) { return r.score >= card.game.score; }));
    // Centres the place in kResultsTableRows rows, clamped to start at 1 and to end at the last
    // record: with five rows and ten records, place 2 starts at 1, place 6 at 4 and place 9 at 6.
    return std::clamp(place - hl::kResultsTableRows / 2, 1, std::max(1, count - hl::kResultsTableRows + 1));
}

std::vector<Sprite> resultsCardSprites(const ResultsCard& card, const std::string& confirmKeys) {
    std::vector<Sprite> sprites;
    // The page is pushed first, so every later sprite lands on top of it.
    const auto draw = [&sprites](const AtlasRect& rect, int x, int y) {
        sprites.push_back(Sprite{rect, float(x), float(y), kOpaqueWhite});
    };
    draw(hs::ResultsPage, 0, 0);
    const GameRecord& game = card.game;
    // Returns the row's y so the caller can draw more beside it; an empty value leaves the label
    // alone on the row.
    const auto line = [&](int n, const std::string& label, const std::string& value, hs::TextColor color) {
        const int y = hl::resultsLineY(n);
        write(sprites, hs::TextColor::Body, label, hl::kResultsLabelX, y);
        if (!value.empty()) write(sprites, color, value, hl::kResultsValueX, y);
        return y;
    };
    line(0, "SCORE", scoreText(game.score), hs::TextColor::Gold);
    line(1, "STAGE REACHED", std::to_string(game.stage), hs::TextColor::Gold);
    line(2, "TIME PLAYED", playedTimeText(game.seconds), hs::TextColor::Gold);
    const int bestY = line(3, "BEST", scoreText(card.best), hs::TextColor::Gold);
    if (card.newBest)
        write(sprites, hs::TextColor::Key, "NEW BEST!", hl::kResultsValueX + textWidth(scoreText(card.best)) + 24,
              bestY);
    // A place is shown in gold; a recorded game outside the records and a game with no recording
    // get body text.
    line(4, "RECORDS",
         card.place > 0  ? placeText(card.place)
         : card.recorded ? "NOT AMONG THE " + std::to_string(kRecordCount) + " BEST"
                         : "NOT KEPT: NO RECORDING",
         card.place > 0 ? hs::TextColor::Gold : hs::TextColor::Body);
    if (asksForInitials(card)) {
        const int y = line(5, "YOUR INITIALS", "", hs::TextColor::Gold);
        for (int i = 0; i < kInitials; ++i) {
            const int x = hl::kResultsValueX + hl::kInitialPitch * i;
            // The cursor frame shows only while the card is open; after Confirm the initials stay
            // but none is highlighted.
            const bool chosen = card.open && i == card.initial;
            if (chosen) draw(hs::LetterFrame, x - 6, y - 5);
            write(sprites, chosen ? hs::TextColor::Key : hs::TextColor::Gold, std::string(1, game.initials[i]), x, y);
        }
    }
    if (!card.saveFailure.empty()) {
        std::string words = card.saveFailure;
        for (char& c : words) c = char(std::toupper(static_cast<unsigned char>(c)));
        write(sprites, hs::TextColor::Gold, words + ".", hl::kResultsLabelX, hl::kResultsSaveFailureY);
    }
    // The games around this one as the Records page draws them, this one framed, with its
    // initials as they stand while they are chosen.
    const int count = int(std::min(card.records.size(), kRecordCount));
    if (count == 0) write(sprites, hs::TextColor::Body, kNoRecordsYet, hl::kRecordColumnX[0], hl::resultsTableY(0));
    const int first = firstShownPlace(card);
    // Rows stop after the last record, so a short table shows fewer rows.
    for (int row = 0; row < hl::kResultsTableRows && first + row <= count; ++row) {
        const int place = first + row, y = hl::resultsTableY(row);
        const std::vector<Sprite> line =
            recordLineSprites(place, place == card.place ? game : card.records[place - 1], y);
        sprites.insert(sprites.end(), line.begin(), line.end());
        if (place == card.place) draw(hs::RowFrame, hl::kFrameX, y - hl::kTextDown);
    }
    int y = hl::kResultsFootY + 8;
    const int x = hl::kResultsLabelX - 24;
    if (asksForInitials(card)) {
        write(sprites, hs::TextColor::Body, "UP, DOWN: CHANGE A LETTER. LEFT, RIGHT: MOVE.", x, y);
        y += hl::kResultsNotePitch;
        write(sprites, hs::TextColor::Body, "BACKSPACE OR PAD B: SKIP.", x, y);
        y += hl::kResultsNotePitch;
    }
    std::string keys = confirmKeys;
    for (char& c : keys) c = char(std::toupper(static_cast<unsigned char>(c)));
    // write returns the width drawn, so the rest of the line starts where the key names end.
    const int keysEnd = x + write(sprites, hs::TextColor::Key, keys, x, y);
    write(sprites, hs::TextColor::Body, ": GO ON TO THE TITLE.", keysEnd, y);
    write(sprites, hs::TextColor::Body, "ESC: QUIT THE GAME.", x, y + hl::kResultsNotePitch);
    return sprites;
}
