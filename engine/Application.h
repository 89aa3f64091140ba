#pragma once
// Engine::Application: the running application — quit, pause and focus, the
// folders the host set, the platform it reports, and the start-up hooks that run
// once after the first scene has loaded.
//
// Threading: main thread only, except Quit, which any thread may call (it takes
// effect at the end of the frame).

#include <functional>
#include <string>
#include <thread>

#include "engine/Event.h"

namespace Engine {

class Runtime;

enum class RuntimePlatform {
    Android,
    IPhonePlayer,
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    LinuxEditor,
    WindowsEditor,
    OSXEditor
};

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
    static Subscribable<>& quitting();

    // The thread the engine runs on, recorded when the engine starts (any thread
    // may ask); a default id before any engine has started.
    static std::thread::id mainThread();
    static bool onMainThread();

    // A hook that every runtime runs once, right after its first scene has loaded.
    // Hooks are process-wide and run in registration order.
    static void AddAfterFirstSceneLoadHook(std::function<void()> hook);
    // A hook that every runtime runs as it starts (whether or not it ever loads a
    // scene), and one that it runs as it quits, first thing after `quitting`, so
    // that threads waiting on the main thread are let go before any component's
    // OnApplicationQuit may wait for them. Process-wide, in registration order.
    static void AddRuntimeStartHook(std::function<void()> hook);
    static void AddRuntimeQuitHook(std::function<void()> hook);

    // Hands an address to the platform to open (a browser, a mail client, the
    // store, a deep link). The host installs what opens it; without one the
    // address is logged and nothing opens. Tests install an opener that
    // records. Main thread.
    static void OpenURL(const std::string& url);
    using UrlOpener = std::function<void(const std::string& url)>;
    // Installs the opener (none removes it) and gives back the one before.
    static UrlOpener SetUrlOpener(UrlOpener opener);

private:
    // The runtime runs the hooks, and records its thread as it starts.
    friend class Runtime;
    static void RunAfterFirstSceneLoadHooks();
    static void RunRuntimeStartHooks();
    static void RunRuntimeQuitHooks();
    static void SetMainThread(std::thread::id id);
};

namespace Detail {
// In DEV builds (MOORFIELD_ENGINE_CHECKS), stops the program with a message when
// a main-thread-only call (named by `call`) comes from another thread while a
// runtime runs; elsewhere it does nothing.
void RequireMainThread(const char* call);
}  // namespace Detail

}  // namespace Engine
