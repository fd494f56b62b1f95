// SPDX-FileCopyrightText: 2026 The Pimbleroo developers
// SPDX-License-Identifier: MIT
#include "app/startup_messages.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// The box's process starts as a copy of the game's, its display connection too. When the box
// closes, SDL raises the window that had the keyboard through that connection: a request the game
// never sent and a reply taken from under it put the game's connection out of step, and the game
// then takes the display for gone and ends with status 0 instead of 1. The box opens a connection
// of its own; the copies of the game's sockets here lead nowhere.
void leaveTheGamesConnectionsAlone() {
    const int nowhere = open("/dev/null", O_RDWR | O_CLOEXEC);
    DIR* open_files = opendir("/proc/self/fd");
    if (nowhere < 0 || !open_files) {
        if (nowhere >= 0) close(nowhere);
        if (open_files) closedir(open_files);
        return;
    }
    std::vector<int> sockets;
    while (const dirent* entry = readdir(open_files)) {
        const int fd = std::atoi(entry->d_name);
        struct stat info {};
        if (fd > STDERR_FILENO && fd != dirfd(open_files) && fd != nowhere && fstat(fd, &info) == 0 &&
            S_ISSOCK(info.st_mode))
            sockets.push_back(fd);
    }
    closedir(open_files);
    for (const int fd : sockets) dup2(nowhere, fd);
    close(nowhere);
}

}  // namespace

void showStartupFailure(const char* text) {
    std::fprintf(stderr, "%s: %s\n", StartupMessage::Caption, text);
    std::fflush(stderr);
    showTheBoxInUtf8();
    // SDL's box blocks its caller and passes signals over: in a process of its own, an end
    // signal ends it with us.
    runInChildUntilEndSignal([text] {
        leaveTheGamesConnectionsAlone();
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, StartupMessage::Caption, text, nullptr);
    });
}
