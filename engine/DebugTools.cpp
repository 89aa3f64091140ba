/*
 * Keeps the debug lines and the console's state in process-wide variables that the static methods
 * read and change without a lock, and looks in Linux's /proc for a debugger before raising a trap.
 */
#include "engine/DebugTools.h"

#include <csignal>
#include <fstream>
#include <string>

namespace Engine {

namespace {
std::vector<DebugLine>& Lines() {
    static std::vector<DebugLine> lines;
    return lines;
}
bool consoleVisible = false;
size_t consoleClears = 0;
}  // namespace

void DebugDraw::Line(Vector3 start, Vector3 end, Color color, float duration, bool depthTest) {
    Lines().push_back({start, end, color, duration, depthTest});
}
const std::vector<DebugLine>& DebugDraw::lines() {
    return Lines();
}
void DebugDraw::Clear() {
    Lines().clear();
}

bool DeveloperConsole::visible() {
    return consoleVisible;
}
void DeveloperConsole::SetVisible(bool visible) {
    consoleVisible = visible;
}
void DeveloperConsole::Clear() {
    // Only counts the call; visibility is left as it is.
    ++consoleClears;
}
size_t DeveloperConsole::clearCount() {
    return consoleClears;
}

void BreakIntoDebugger() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The number after the ten-character label is zero when no process traces this one.
        if (line.rfind("TracerPid:", 0) == 0) {
            if (std::stoi(line.substr(10)) != 0)
                std::raise(SIGTRAP);
            return;
        }
    }
}

}  // namespace Engine
