#pragma once
// What the terminal's commands and answers compare: typed text in lower case
// (ASCII letters only; other bytes unchanged).
//
// Threading: any thread.

#include <algorithm>
#include <cctype>
#include <string>

namespace Game {

inline std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace Game
