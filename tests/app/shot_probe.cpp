// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
// Reads screenshots of the game window for the end-to-end test: finds atlas pictures at
// screen positions by their opaque pixels, which the game draws unchanged.
//   shot_probe match ATLAS SHOT REGION X Y      exit 0 when the region's picture is at (X, Y)
//   shot_probe number ATLAS SHOT X Y COUNT      prints the small digits at (X + 16m, Y)
//   shot_probe player ATLAS SHOT                prints the column and row of the player at rest
//   shot_probe lives ATLAS SHOT                 prints the lives the HUD shows (its spare life icons
//                                               and the one in play)
//   shot_probe same SHOT1 SHOT2                 exit 0 when the two pictures are identical
//   shot_probe help HELP_PNG SHOT               prints what the help screen shows: "howto first",
//                                               "howto choice=N", "settings line=N music=N effects=N
//                                               scale=N fullscreen=0|1 keys=K/K/K/K/K" (each key line's
//                                               keys by SDL's names, two joined by '+'), "records
//                                               initials=ABC,DEF chosen=N" (the games' initials,
//                                               best first; the framed game's place, when one
//                                               is), or "none"
//   shot_probe results HELP_PNG SHOT            prints "results initials=ABC" for the results card
//                                               asking for initials, "results" for one that asks
//                                               for none, or "none"
//   shot_probe results-line HELP_PNG SHOT       prints "line initials=ABC" for the game's own line
//                                               framed in the card's records, "line" for none
//                                               framed, or "none" for no card
//   shot_probe keys RECORDING                   prints the logical keys the recording's passes held, a
//                                               word a run of passes with the same keys down (none
//                                               left out): "UP LEFT", "LEFT+UP"
//   shot_probe route ATLAS SHOT STAGE           prints the arrow (Left, Right, Up, Down) of the first
//                                               step from the player at rest to the nearest paint
//                                               pickup through the stage's maze, or "none"
//   shot_probe hunt ATLAS SHOT STAGE            the same to the nearest creature whose color beats
//                                               the player's, or to a pickup when none is about
//   shot_probe play ATLAS SHOT                  a player's look at the game: "over SCORE" for a
//                                               game over, else "SCORE ARROW": route's arrow while
//                                               the score is 0, hunt's after (the stage's maze
//                                               read from the HUD), past no creature that cannot
//                                               beat the player and, with none that can about, to
//                                               a can whose color a creature beats; "none" while
//                                               the player is not at rest or has no such way
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/help_menu.h"
#include "core/game_state.h"
#include "devices/key_bindings.h"
#include "game/recording.h"
#include "render/atlas_table.h"
#include "render/help_sheet.h"
#include "rules/creatures.h"
#include "rules/layouts.h"

namespace {

SDL_Surface* load(const char* path) {
    SDL_Surface* raw = IMG_Load(path);
    if (!raw) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return argb;
}

uint32_t pixel(SDL_Surface* s, int x, int y) { return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]; }

// Every opaque atlas pixel of the rectangle shows unchanged at (x, y) on the screen.
bool matches(SDL_Surface* atlas, SDL_Surface* shot, const AtlasRect& r, int x, int y) {
    int opaque = 0;
    for (int dy = 0; dy < r.height(); ++dy)
        for (int dx = 0; dx < r.width(); ++dx) {
            const uint32_t a = pixel(atlas, r.left + dx, r.top + dy);
            if ((a >> 24) != 0xFF || a == kAtlasColorKey) continue;
            const int sx = x + dx, sy = y + dy;
            if (sx < 0 || sy < 0 || sx >= shot->w || sy >= shot->h) return false;
            if ((pixel(shot, sx, sy) & 0xFFFFFF) != (a & 0xFFFFFF)) return false;
            ++opaque;
        }
    return opaque > 0;
}

// The paint color (1 to 3; 0 for none) of the creature of species `species` whose picture is at
// (x, y): its color layer shows wherever its pose layer leaves it uncovered.
int colorAt(SDL_Surface* atlas, SDL_Surface* shot, int species, int x, int y) {
    for (int color = CreatureColor::Color1; color <= CreatureColor::Color3; ++color) {
        const AtlasRect layer = atlas::CreatureColorLayer(species, color);
        auto underAPose = [&](int dx, int dy) {
            for (int d = 0; d < 4; ++d)
                for (int f = 0; f < 3; ++f) {
                    const AtlasRect pose = atlas::CreaturePoseLayer(species, d, f);
                    if ((pixel(atlas, pose.left + dx, pose.top + dy) >> 24) != 0) return true;
                }
            return false;
        };
        int shown = 0, all = 0;
        for (int dy = 0; dy < layer.height(); ++dy)
            for (int dx = 0; dx < layer.width(); ++dx) {
                const uint32_t a = pixel(atlas, layer.left + dx, layer.top + dy);
                if ((a >> 24) != 0xFF || a == kAtlasColorKey || underAPose(dx, dy)) continue;
                ++all;
                if ((pixel(shot, x + dx, y + dy) & 0xFFFFFF) == (a & 0xFFFFFF)) ++shown;
            }
        if (all > 0 && shown * 4 >= all * 3) return color;
    }
    return 0;
}

struct Seen {
    int x, y, color;
};
// The creatures (not the player) walking along the rows and columns of the maze, by their pose
// pictures, with their colors.
std::vector<Seen> creaturesOnTheLines(SDL_Surface* atlas, SDL_Surface* shot) {
    std::vector<Seen> seen;
    auto look = [&](int x, int y) {
        for (int species = 1; species < 8; ++species)
            for (int d = 0; d < 4; ++d)
                for (int f = 0; f < 3; ++f)
                    if (matches(atlas, shot, atlas::CreaturePoseLayer(species, d, f), x, y)) {
                        seen.push_back({x, y, colorAt(atlas, shot, species, x, y)});
                        return;
                    }
    };
    for (int line = 1; line <= 10; ++line)
        for (int along = 0; along <= 360; ++along) {
            look(22 + along, 40 * line + 26);
            if (along % 40 != 0) look(40 * line - 18, 66 + along);
        }
    return seen;
}

bool regionByName(const std::string& name, AtlasRect& r) {
    if (name == "MenuCursor") r = atlas::MenuCursor;
    else if (name == "PauseHeading") r = atlas::PauseHeading;
    else if (name == "GameOverMessage") r = atlas::GameOverMessage;
    else if (name == "TitleLogo") r = atlas::TitleLogo;
    else if (name == "StageLabel") r = atlas::StageLabel;
    else if (name.rfind("SmallDigit", 0) == 0) r = atlas::SmallDigit(std::atoi(name.c_str() + 10));
    else return false;
    return true;
}

// Every sprite of a Settings line shows at its place, and where a sprite is clear the page
// shows through, so that a letter is not taken for one it fits inside ("C" in "D").
bool allShown(SDL_Surface* sheet, SDL_Surface* shot, const std::vector<Sprite>& sprites) {
    const int pageLeft = helpsheet::SettingsPage.left;
    for (const Sprite& sp : sprites) {
        if (!matches(sheet, shot, sp.rect, int(sp.x), int(sp.y))) return false;
        for (int dy = 0; dy < sp.rect.height(); ++dy)
            for (int dx = 0; dx < sp.rect.width(); ++dx) {
                const int x = int(sp.x) + dx, y = int(sp.y) + dy;
                if ((pixel(sheet, sp.rect.left + dx, sp.rect.top + dy) >> 24) != 0) continue;
                if ((pixel(shot, x, y) & 0xFFFFFF) != (pixel(sheet, pageLeft + x, y) & 0xFFFFFF)) return false;
            }
    }
    // Nor is a word taken for a longer one: the page shows just after its last letter too.
    const Sprite* last = nullptr;
    for (const Sprite& sp : sprites)
        if (!last || sp.x + sp.rect.width() > last->x + last->rect.width()) last = &sp;
    if (!last) return false;
    const int right = int(last->x) + last->rect.width(), top = int(last->y);
    for (int y = top; y < top + last->rect.height(); ++y)
        for (int x = right; x < right + 2 * kTextSpacing && x < shot->w; ++x)
            if ((pixel(shot, x, y) & 0xFFFFFF) != (pixel(sheet, pageLeft + x, y) & 0xFFFFFF)) return false;
    return true;
}

// Of the candidates whose every sprite shows, the one with the most sprites (so "10" over "1").
template <typename Candidates, typename SpritesOf>
std::string mostShown(SDL_Surface* sheet, SDL_Surface* shot, const Candidates& candidates, SpritesOf spritesOf) {
    std::string best = "?";
    size_t most = 0;
    for (const auto& [name, value] : candidates) {
        const std::vector<Sprite> sprites = spritesOf(value);
        if (sprites.size() > most && allShown(sheet, shot, sprites)) best = name, most = sprites.size();
    }
    return best;
}

// A key's name as the probe prints it: SDL's, spaces as underscores.
std::string printedName(SDL_Keycode key) {
    std::string name = key == SDLK_UNKNOWN ? "-" : SDL_GetKeyName(key);
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

// The initials a records line shows at (x, y), gold as the line draws them: the word of one to
// three capitals whose every letter shows, "?" for none.
std::string initialsAt(SDL_Surface* sheet, SDL_Surface* shot, int x, int y) {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> all = {""};
        for (size_t from = 0; from < all.size(); ++from)
            if (all[from].size() < 3)
                for (char c = 'A'; c <= 'Z'; ++c) all.push_back(all[from] + c);
        all.erase(all.begin());
        return all;
    }();
    std::vector<std::pair<std::string, std::vector<Sprite>>> candidates;
    for (const std::string& word : words) {
        std::vector<Sprite> sprites;
        drawText(sprites, helpsheet::TextStrip(helpsheet::TextColor::Gold), word, x, y);
        candidates.push_back({word, sprites});
    }
    return mostShown(sheet, shot, candidates, [](const std::vector<Sprite>& s) { return s; });
}

// The help screen as the shot shows it, read by the screen's own table of lines and drawing.
std::string readHelpScreen(SDL_Surface* sheet, SDL_Surface* shot) {
    namespace hs = helpsheet;
    namespace hl = helplayout;
    if (matches(sheet, shot, {0, 0, 640, 260}, 0, 0)) {
        if (matches(sheet, shot, hs::FirstStartBand, hl::kFirstStartBandX, hl::kBandY)) return "howto first";
        for (int i = 0; i < hl::kHowToChoiceCount; ++i)
            if (matches(sheet, shot, hs::ItemFrame, hl::kHowToChoiceX[i], hl::kHowToChoiceY))
                return "howto choice=" + std::to_string(i);
        return "howto ?";
    }
    // The Records page: the initials of each game it lists, best first.
    if (matches(sheet, shot,
                {hs::RecordsPage.left, hs::RecordsPage.top, hs::RecordsPage.right, hs::RecordsPage.top + 74}, 0, 0)) {
        std::string text = "records initials=";
        for (int place = 1; place <= int(kRecordCount); ++place) {
            const std::string initials =
                initialsAt(sheet, shot, hl::kRecordColumnX[hl::Initials], hl::recordLineY(place));
            if (initials == "?") break;
            text += (place > 1 ? "," : "") + initials;
        }
        // Opened from the title, the chosen game is framed.
        for (int place = 1; place <= int(kRecordCount); ++place)
            if (matches(sheet, shot, hs::RowFrame, hl::kFrameX, hl::recordLineY(place) - hl::kTextDown))
                text += " chosen=" + std::to_string(place);
        return text;
    }
    // The tabs at the top of Settings; below them values, frame and cursor cover the page.
    if (!matches(sheet, shot, {hs::SettingsPage.left, 0, hs::SettingsPage.right, 50}, 0, 0)) return "none";
    HelpMenu menu;
    openHelpMenu(menu, false);
    menu.page = HelpPage::Settings;
    std::string line = "?";
    for (int i = 0; i < kSettingsLineCount; ++i)
        if (matches(sheet, shot, hs::RowFrame, hl::kFrameX, hl::settingsLineY(i))) line = std::to_string(i);
    if (line != "?") menu.line = std::atoi(line.c_str());
    menu.slot = -1;  // every key drawn as not chosen; the chosen one is read by its own color
    std::string text = "settings line=" + line;
    // Each number or on/off line by the value whose drawing the shot shows, named by its line
    // in settings.txt up to the first "_" ("music" for music_volume).
    for (int i = 0; i < kSettingsLineCount; ++i) {
        const SettingSpec& spec = kSettingsLines[i];
        if (!spec.get) continue;
        std::vector<std::pair<std::string, int>> values;
        for (int v = spec.low; v <= lineHigh(spec, 8); ++v) values.push_back({std::to_string(v), v});
        HelpMenu other = menu;
        other.line = -1;
        const std::string value = mostShown(sheet, shot, values, [&](int v) {
            Settings s;
            spec.set(s, v);
            return settingsLineSprites(other, i, s, 8);
        });
        const std::string name = spec.name ? spec.name : spec.label;
        text += " " + name.substr(0, name.find('_')) + "=" + value;
    }
    // Each key of each key line, among the keys SDL names.
    std::vector<std::pair<std::string, SDL_Keycode>> keys = {{"-", SDLK_UNKNOWN}};
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const char* name = SDL_GetScancodeName(SDL_Scancode(scancode));
        const SDL_Keycode key = *name ? SDL_GetKeyFromName(name) : SDLK_UNKNOWN;
        if (key != SDLK_UNKNOWN) keys.push_back({printedName(key), key});
    }
    text += " keys=";
    for (int i = 0; i < kSettingsLineCount; ++i) {
        const SettingSpec& spec = kSettingsLines[i];
        if (spec.kind != LineKind::Keys) continue;
        if (text.back() != '=') text += '/';
        for (int slot = 0; slot < kKeysPerInput; ++slot) {
            HelpMenu shown = menu;
            shown.slot = menu.line == i ? slot : -1;
            std::string name =
                mostShown(sheet, shot, keys, [&](SDL_Keycode key) { return keySlotSprites(shown, i, slot, key); });
            if (name == "?" && menu.line == i) {
                shown.slot = -1;
                name =
                    mostShown(sheet, shot, keys, [&](SDL_Keycode key) { return keySlotSprites(shown, i, slot, key); });
            }
            if (name == "-") continue;
            if (slot > 0) text += '+';
            text += name;
        }
    }
    return text;
}

// The results card as the shot shows it: "results initials=ABC" (the initials as drawn, the one
// being changed among them), "results" for a card that asks for none, "none" for no card.
std::string readResultsCard(SDL_Surface* sheet, SDL_Surface* shot) {
    namespace hs = helpsheet;
    namespace hl = helplayout;
    const AtlasRect heading{hs::ResultsPage.left, hs::ResultsPage.top, hs::ResultsPage.right,
                            hs::ResultsPage.top + hl::kResultsHeadingBottom};
    if (!matches(sheet, shot, heading, 0, 0)) return "none";
    std::string initials;
    for (int i = 0; i < 3; ++i) {
        const int x = hl::kResultsValueX + hl::kInitialPitch * i, y = hl::resultsLineY(5);
        std::vector<std::pair<std::string, std::vector<Sprite>>> letters;
        for (char c = 'A'; c <= 'Z'; ++c)
            for (hs::TextColor color : {hs::TextColor::Gold, hs::TextColor::Key}) {
                std::vector<Sprite> sprites;
                drawText(sprites, hs::TextStrip(color), std::string(1, c), x, y);
                letters.push_back({std::string(1, c), sprites});
            }
        const std::string letter = mostShown(sheet, shot, letters, [](const std::vector<Sprite>& s) { return s; });
        if (letter == "?") break;
        initials += letter;
    }
    return initials.size() == 3 ? "results initials=" + initials : "results";
}

// The game's own line in the records the results card shows: "line initials=ABC" for the
// framed line, "line" when none is framed, "none" for no card.
std::string readResultsLine(SDL_Surface* sheet, SDL_Surface* shot) {
    namespace hs = helpsheet;
    namespace hl = helplayout;
    if (readResultsCard(sheet, shot) == "none") return "none";
    for (int row = 0; row < hl::kResultsTableRows; ++row) {
        const int y = hl::resultsTableY(row);
        if (matches(sheet, shot, hs::RowFrame, hl::kFrameX, y - hl::kTextDown))
            return "line initials=" + initialsAt(sheet, shot, hl::kRecordColumnX[hl::Initials], y);
    }
    return "line";
}

}  // namespace

// What a player pressed, as the game saw it: the recording keeps logical keys, whatever key
// stood for them, so this tells which keys were bound without a creature or a wall in the way.
int printHeldKeys(const char* path) {
    Recording recording;
    std::string error;
    if (!loadRecording(path, recording, error)) return std::fprintf(stderr, "%s\n", error.c_str()), 2;
    std::string runs;
    uint32_t last = 0;
    for (const RecordedPass& pass : recording.passes) {
        if (!(pass.flags & PassBits::KeyboardRead)) continue;
        const uint32_t held = pass.flags & PassBits::KeyMask;
        if (held == last) continue;
        last = held;
        if (held == 0) continue;
        std::string word;
        for (int k = 0; k < LogicalKey::Count; ++k)
            if (held & PassBits::keyFlag(k)) word += (word.empty() ? "" : "+") + std::string(kInputTable[k].label);
        runs += (runs.empty() ? "" : " ") + word;
    }
    std::printf("%s\n", runs.c_str());
    return 0;
}

// How the way is chosen: to the nearest paint can; to the nearest creature whose color beats the
// player's (a can when none is about); or a player's walk to a sure game over (below).
enum class Walk { Route, Hunt, Play };

// The arrow (Left, Right, Up, Down) of the first step from the player at rest through the
// stage's maze to its goal, "none" when there is no way or the player is not at rest.
// Walk::Play never knocks out a creature that cannot beat the player, as that would clear the
// stage and bring a new one, and a game that goes on: its way never passes such a creature, and
// with no creature that beats the player about it goes to a can whose color some creature on the
// board beats.
const char* firstStep(SDL_Surface* atlas, SDL_Surface* shot, int stage, Walk walk) {
    // The stage's walls, as the game sets them up: the layout plus the outer border.
    writeLayout(stage % 10);
    for (int i = 1; i <= 10; ++i) hWall(i, 1) = hWall(i, 11) = vWall(0, i) = vWall(10, i) = 1;
    int fromColumn = 0, fromRow = 0;
    bool goal[11][11] = {};
    int canKind[11][11] = {};  // 1 + the pickup kind of the can on a cell, 0 for none
    for (int column = 1; column <= 10; ++column)
        for (int row = 1; row <= 10; ++row) {
            const int x = 40 * column - 18, y = 40 * row + 26;
            for (int p = 0; p < 3; ++p)
                if (matches(atlas, shot, atlas::PickupIcon(p), x, y))
                    goal[column][row] = true, canKind[column][row] = p + 1;
            for (int d = 0; d < 4; ++d)
                for (int f = 0; f < 3; ++f)
                    if (matches(atlas, shot, atlas::CreaturePoseLayer(0, d, f), x, y))
                        fromColumn = column, fromRow = row;
        }
    if (fromColumn == 0) return "none";
    // Hunting: the goals are the cells of the creatures that beat the player's color; with
    // none about, the paint cans, to take another color.
    bool harmless[11][11] = {};
    if (walk != Walk::Route) {
        bool hunted[11][11] = {};
        bool any = false;
        bool beatenPaint[4] = {};  // a creature about beats a player of this color
        const int player = colorAt(atlas, shot, 0, 40 * fromColumn - 18, 40 * fromRow + 26);
        for (const Seen& c : creaturesOnTheLines(atlas, shot)) {
            const int column = std::clamp((c.x + 18 + 20) / 40, 1, 10);
            const int row = std::clamp((c.y - 26 + 20) / 40, 1, 10);
            for (int paint = CreatureColor::Color1; paint <= CreatureColor::Color3; ++paint)
                if (contestOutcome(paint, c.color) == ContestOutcome::CreatureWins) beatenPaint[paint] = true;
            if (contestOutcome(player, c.color) == ContestOutcome::CreatureWins) hunted[column][row] = any = true;
            else harmless[column][row] = walk == Walk::Play;
        }
        if (any) std::memcpy(goal, hunted, sizeof goal);
        else if (walk == Walk::Play)
            for (int column = 1; column <= 10; ++column)
                for (int row = 1; row <= 10; ++row)
                    goal[column][row] = canKind[column][row] && beatenPaint[canKind[column][row]];
    }
    // Breadth first from the player; the first step of the way to the nearest goal.
    struct Step {
        int dc, dr;
        const char* key;
    };
    const Step steps[4] = {{1, 0, "Right"}, {-1, 0, "Left"}, {0, -1, "Up"}, {0, 1, "Down"}};
    auto open = [](int c, int r, const Step& s) {
        if (s.dc == 1) return vWall(c, r) == 0;
        if (s.dc == -1) return vWall(c - 1, r) == 0;
        if (s.dr == -1) return hWall(c, r) == 0;
        return hWall(c, r + 1) == 0;
    };
    const char* first[11][11] = {};
    bool seen[11][11] = {};
    std::vector<std::pair<int, int>> queue = {{fromColumn, fromRow}};
    seen[fromColumn][fromRow] = true;
    for (size_t i = 0; i < queue.size(); ++i) {
        const auto [c, r] = queue[i];
        if (goal[c][r] && first[c][r]) return first[c][r];
        for (const Step& s : steps) {
            const int nc = c + s.dc, nr = r + s.dr;
            if (nc < 1 || nc > 10 || nr < 1 || nr > 10 || seen[nc][nr] || !open(c, r, s)) continue;
            seen[nc][nr] = true;
            if (harmless[nc][nr] && !goal[nc][nr]) continue;
            first[nc][nr] = first[c][r] ? first[c][r] : s.key;
            queue.push_back({nc, nr});
        }
    }
    return "none";
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "keys") return printHeldKeys(argv[2]);
    if (argc < 4) return 2;
    const std::string command = argv[1];
    if (command == "same") {
        SDL_Surface* a = load(argv[2]);
        SDL_Surface* b = load(argv[3]);
        if (a->w != b->w || a->h != b->h) return 1;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < a->w; ++x)
                if ((pixel(a, x, y) & 0xFFFFFF) != (pixel(b, x, y) & 0xFFFFFF)) return 1;
        return 0;
    }
    SDL_Surface* atlas = load(argv[2]);
    SDL_Surface* shot = load(argv[3]);
    if (command == "help" && argc == 4) {
        const std::string shown = readHelpScreen(atlas, shot);
        std::printf("%s\n", shown.c_str());
        return shown == "none" ? 1 : 0;
    }
    if ((command == "results" || command == "results-line") && argc == 4) {
        const std::string shown = command == "results" ? readResultsCard(atlas, shot) : readResultsLine(atlas, shot);
        std::printf("%s\n", shown.c_str());
        return shown == "none" ? 1 : 0;
    }
    if (command == "match" && argc == 7) {
        AtlasRect r{};
        if (!regionByName(argv[4], r)) return 2;
        return matches(atlas, shot, r, std::atoi(argv[5]), std::atoi(argv[6])) ? 0 : 1;
    }
    if (command == "number" && argc == 7) {
        const int x = std::atoi(argv[4]), y = std::atoi(argv[5]), count = std::atoi(argv[6]);
        std::string digits;
        for (int m = 0; m < count; ++m) {
            char found = '?';
            for (int n = 0; n <= 9; ++n)
                if (matches(atlas, shot, atlas::SmallDigit(n), x + 16 * m, y)) found = static_cast<char>('0' + n);
            digits += found;
        }
        std::printf("%s\n", digits.c_str());
        return digits.find('?') == std::string::npos ? 0 : 1;
    }
    if ((command == "route" || command == "hunt") && argc == 5) {
        const char* key = firstStep(atlas, shot, std::atoi(argv[4]), command == "hunt" ? Walk::Hunt : Walk::Route);
        std::printf("%s\n", key);
        return std::strcmp(key, "none") == 0 ? 1 : 0;
    }
    if (command == "play") {
        // One look for a player: the game over, or the score and the next step (a can while
        // nothing is scored, then the creatures that beat the player).
        std::string score;
        for (int m = 0; m < 7; ++m)
            for (int n = 0; n <= 9; ++n)
                if (matches(atlas, shot, atlas::SmallDigit(n), 308 + 16 * m, 30)) score += char('0' + n);
        if (matches(atlas, shot, atlas::GameOverMessage, 122, 106)) {
            std::printf("over %s\n", score.size() == 7 ? score.c_str() : "?");
            return 0;
        }
        int stage = 1;
        for (int n = 1; n <= 9; ++n)
            if (matches(atlas, shot, atlas::SmallDigit(n), 46, 30)) stage = n;
        const bool scored = score.size() == 7 && score != "0000000";
        const Walk walk = scored ? Walk::Play : Walk::Route;
        std::printf("%s %s\n", score.size() == 7 ? score.c_str() : "?", firstStep(atlas, shot, stage, walk));
        return 0;
    }
    if (command == "lives") {
        // The spare lives in one piece, right-aligned at x 528 (one life left shows none).
        int lives = 1;
        for (int n = atlas::kMaxLifeIcons; n >= 1 && lives == 1; --n)
            if (matches(atlas, shot, atlas::LifeIcons(n), 528 - 12 * n, 226)) lives = n + 1;
        std::printf("%d\n", lives);
        return 0;
    }
    if (command == "player") {
        // The player's figure (species 0) in any facing and walk frame, standing on a cell corner.
        for (int column = 1; column <= 10; ++column)
            for (int row = 1; row <= 10; ++row)
                for (int d = 0; d < 4; ++d)
                    for (int f = 0; f < 3; ++f)
                        if (matches(atlas, shot, atlas::CreaturePoseLayer(0, d, f), 40 * column - 18, 40 * row + 26)) {
                            std::printf("%d %d\n", column, row);
                            return 0;
                        }
        std::printf("none\n");
        return 1;
    }
    return 2;
}
