/*
 * Starts the configured browser program on a web address without waiting for it, so a program that
 * has ended stays a zombie until Reap runs, at the next Open or on destruction.
 */
#include "apps/game/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/text/WebAddress.h"

extern char** environ;

namespace Game {

Browser::~Browser() {
    Reap();
}

bool Browser::IsWebAddress(const std::string& url) {
    return WebAddress::IsWebPage(url);
}

bool Browser::Open(const std::string& url) {
    Reap();
    if (program_.empty())
        return true;
    if (!IsWebAddress(url)) {
        std::printf("[Game] the browser opens web pages only, not this address\n");
        std::fflush(stdout);
        return false;
    }
    // argv needs writable char pointers, so both strings are copied; posix_spawnp returns its
    // error code, which strerror then words.
    std::string program = program_, address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        std::printf("[Game] the browser %s did not start: %s\n", program_.c_str(), std::strerror(error));
        std::fflush(stdout);
        return false;
    }
    return true;
}

void Browser::Reap() {
    // The browser programs are the game's only children it does not wait for.
    int status = 0;
    // WNOHANG gives 0 while children still run and -1 when there are none; both end the loop.
    while (waitpid(-1, &status, WNOHANG) > 0) {
    }
}

}  // namespace Game
