#pragma once
// The engine's debugging aids: debug lines drawn in the scene view (kept in a
// list a viewer or a test reads), the on-screen developer console, and a break
// into an attached native debugger.
//
// Threading: DebugDraw and DeveloperConsole are main-thread only; BreakIntoDebugger
// may be called from any thread.

#include <mutex>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Engine {

struct DebugLine {
    Vector3 start;
    Vector3 end;
    Color color;
    float duration = 0;
    bool depthTest = true;
};

class DebugDraw {
public:
    static void Line(Vector3 start, Vector3 end, Color color = Color::White(), float duration = 0,
                     bool depthTest = true);
    static const std::vector<DebugLine>& lines();
    static void Clear();
};

class DeveloperConsole {
public:
    static bool visible();
    static void SetVisible(bool visible);
    // Forgets what the console shows.
    static void Clear();
    static size_t clearCount();
};

// Raises a trap only when a debugger is attached; otherwise does nothing.
void BreakIntoDebugger();

}  // namespace Engine
