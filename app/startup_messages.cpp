// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/startup_messages.h"

#include <SDL.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/end_signals.h"

namespace {

// SDL's X11 box draws its text in the locale the environment names, and a locale that is not
// UTF-8 (POSIX, or one that is named but not installed) has no Japanese: the box would show
// only the Latin letters of the message. C.UTF-8 is on every system.
void showTheBoxInUtf8() {
    locale_t named = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    const bool utf8 = named && std::strcmp(nl_langinfo_l(CODESET, named), "UTF-8") == 0;
    if (named) freelocale(named);
    if (!utf8) setenv("LC_ALL", "C.UTF-8", 1);
}

}  // namespace

void showStartupFailure(const char* text) {
    std::fprintf(stderr, "%s: %s\n", StartupMessage::Caption, text);
    std::fflush(stderr);
    showTheBoxInUtf8();
    // SDL's box blocks its caller and passes signals over: in a process of its own, an end
    // signal ends it with us.
    runInChildUntilEndSignal(
        [text] { SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, StartupMessage::Caption, text, nullptr); });
}
