/*
 * Gives static access to the running engine: state queries and paths are forwarded to the current
 * Runtime, while the hooks, the engine thread's id and the URL opener are process-wide and outlive
 * any one runtime. Hooks are added to a list per kind under a mutex, and the runtime later runs
 * each list through one shared routine. The recorded thread id backs the main-thread check that
 * guards the URL calls.
 */
#include "engine/Application.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/Demangle.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace Engine {

namespace {
std::mutex hooksMutex;
// Atomic because any thread may compare itself with it while the engine records its own.
std::atomic<std::thread::id> engineThread{};
// HookKindCount sizes the array of lists, so a new kind goes before it.
enum HookKind { AfterFirstSceneLoad, RuntimeStart, RuntimeQuit, HookKindCount };
std::vector<std::function<void()>>& Hooks(HookKind kind = AfterFirstSceneLoad) {
    // A function-local static is built on first use, so hooks can be registered during static
    // initialisation in other source files. Callers hold hooksMutex while they touch the list.
    static std::vector<std::function<void()>> hooks[HookKindCount];
    return hooks[kind];
}
void AddHook(HookKind kind, std::function<void()> hook) {
    std::lock_guard lock(hooksMutex);
    Hooks(kind).push_back(std::move(hook));
}
void RunHooks(HookKind kind, const char* where) {
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard lock(hooksMutex);
        // Runs from a copy with the lock released, because a hook that registers another would
        // otherwise lock the same mutex twice. A hook added meanwhile waits for the next run of
        // its kind.
        hooks = Hooks(kind);
    }
    for (auto& hook : hooks) {
        try {
            hook();
        } catch (const std::exception& e) {
            Log(LogType::Exception, DemangledName(typeid(e)) + ": " + e.what() + " (" + where + ")");
        }
    }
}
}  // namespace

void Application::Quit() {
    if (Runtime* r = Runtime::current())
        r->RequestQuit();
}
bool Application::isQuitting() {
    return Runtime::current() && Runtime::current()->quitRequested();
}
bool Application::isPlaying() {
    // A quit request alone does not end playing; this turns false once the runtime reports that it
    // has quit, or when there is none.
    return Runtime::current() && !Runtime::current()->hasQuit();
}
bool Application::isFocused() {
    return Runtime::Require().focused();
}
bool Application::isPaused() {
    return Runtime::Require().paused();
}

const std::string& Application::persistentDataPath() {
    return Runtime::Require().config().persistentDataPath;
}
const std::string& Application::temporaryCachePath() {
    return Runtime::Require().config().temporaryCachePath;
}
const std::string& Application::resourcesPath() {
    return Runtime::Require().config().resourcesPath;
}

Subscribable<>& Application::quitting() {
    return Runtime::Require().quitting();
}

std::thread::id Application::mainThread() {
    return engineThread.load();
}
bool Application::onMainThread() {
    // Before an engine has started the stored id is the default one, which equals no running
    // thread's id, so this is false everywhere.
    return engineThread.load() == std::this_thread::get_id();
}
void Application::SetMainThread(std::thread::id id) {
    engineThread.store(id);
}

void Detail::RequireMainThread([[maybe_unused]] const char* call) {
#if MOORFIELD_ENGINE_CHECKS
    const std::thread::id main = engineThread.load();
    // Without a runtime or a recorded thread there is nothing to compare with, so the call is let
    // through.
    if (Runtime::current() == nullptr || main == std::thread::id() || main == std::this_thread::get_id())
        return;
    std::fprintf(stderr,
                 "Engine: %s may only be called on the main thread, and was called from another thread. "
                 "Hand the work to the main thread first.\n",
                 call);
    std::fflush(stderr);
    std::abort();
#endif
}

void Application::AddAfterFirstSceneLoadHook(std::function<void()> hook) {
    AddHook(AfterFirstSceneLoad, std::move(hook));
}
void Application::RunAfterFirstSceneLoadHooks() {
    RunHooks(AfterFirstSceneLoad, "in a start-up hook");
}
void Application::AddRuntimeStartHook(std::function<void()> hook) {
    AddHook(RuntimeStart, std::move(hook));
}
void Application::AddRuntimeQuitHook(std::function<void()> hook) {
    AddHook(RuntimeQuit, std::move(hook));
}
void Application::RunRuntimeStartHooks() {
    RunHooks(RuntimeStart, "in a runtime start hook");
}
void Application::RunRuntimeQuitHooks() {
    RunHooks(RuntimeQuit, "in a quit hook");
}

namespace {
Application::UrlOpener& InstalledUrlOpener() {
    // Starts empty, which OpenURL treats as no opener installed.
    static Application::UrlOpener opener;
    return opener;
}
}  // namespace

void Application::OpenURL(const std::string& url) {
    Detail::RequireMainThread("Application::OpenURL");
    // A copy: the opener may install another while it runs.
    const UrlOpener opener = InstalledUrlOpener();
    if (!opener) {
        Log(LogType::Log, "[Application] OpenURL (no opener): " + url);
        return;
    }
    opener(url);
}

Application::UrlOpener Application::SetUrlOpener(UrlOpener opener) {
    Detail::RequireMainThread("Application::SetUrlOpener");
    // The swap hands back the previous opener, so a caller can install its own for a while and
    // then restore the old one.
    return std::exchange(InstalledUrlOpener(), std::move(opener));
}

}  // namespace Engine
