#pragma once
// The system browser of the desktop game: the addresses the game opens (the
// web shop's pay page, its free-rewards page, terms, support) are handed to a
// browser program given with --browser, as its one argument (no shell reads
// it). Only http and https addresses go to it; any other is refused and
// logged. Without a browser program nothing is opened (the caller prints the
// address).
//
// Threading: main thread.

#include <string>

namespace Game {

class Browser {
public:
    explicit Browser(std::string program) : program_(std::move(program)) {}
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    // Opens the address; false when it was refused or the program could not start.
    bool Open(const std::string& url);

    // Whether an address may be opened in a browser: http:// or https:// with a
    // host, and no control characters.
    static bool IsWebAddress(const std::string& url);

private:
    // Reaps the browser programs that have ended.
    void Reap();

    std::string program_;
};

}  // namespace Game
