// The program's input scripts (--input FILE) come from outside: the parser
// must never crash, hang or leak, a refused script names a line, and every
// command it accepts holds finite values inside the screen.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "apps/game/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<Game::InputCommand> commands;
    std::string error;
    if (!Game::ParseInputScript(text, "fuzz", commands, &error)) {
        if (error.rfind("fuzz:", 0) != 0 || !commands.empty())
            std::abort();
        return 0;
    }
    for (const Game::InputCommand& command : commands) {
        for (const float v : {command.x, command.toX})
            if (!std::isfinite(v) || v < 0 || v > 720)
                std::abort();
        for (const float v : {command.y, command.toY})
            if (!std::isfinite(v) || v < 0 || v > 1280)
                std::abort();
        if (!std::isfinite(command.seconds) || command.seconds < 0 ||
            command.seconds > Game::kMaxInputSeconds)
            std::abort();
    }
    return 0;
}
