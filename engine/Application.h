#pragma once
// Engine::Application: the running application — quit, pause and focus, the
// folders the host set, the platform it reports, and the start-up hooks that run
// once after the first scene has loaded.
//
// Threading: main thread only, except Quit, which any thread may call (it takes
// effect at the end of the frame).

#include <functional>
#include <string>

#include "engine/Event.h"

namespace Engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer, LinuxEditor, WindowsEditor, OSXEditor };

class Application {
public:
    static void Quit();
    static bool isQuitting();
    static bool isPlaying();
    static bool isFocused();
    static bool isPaused();

    static const std::string& persistentDataPath();
    static const std::string& temporaryCachePath();
    static const std::string& resourcesPath();

    // Raised once when the application quits, before OnApplicationQuit.
    static Event<>& quitting();

    // A hook that every runtime runs once, right after its first scene has loaded.
    // Hooks are process-wide and run in registration order.
    static void AddAfterFirstSceneLoadHook(std::function<void()> hook);
    static void RunAfterFirstSceneLoadHooks();
};

}  // namespace Engine
