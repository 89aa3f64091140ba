/*
 * Maps scene names to builders in one process-wide registry, where one mutex guards each access.
 * Loading checks the name here, then leaves the load itself to the running runtime.
 */
#include "engine/SceneManager.h"

#include <map>
#include <mutex>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace Engine {

namespace {
std::mutex registryMutex;
// Built on first use, so a Register call during static initialisation already finds a live map.
std::map<std::string, SceneManager::Builder>& Registry() {
    static std::map<std::string, SceneManager::Builder> registry;
    return registry;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
    std::lock_guard lock(registryMutex);
    Registry()[name] = std::move(builder);
}

void SceneManager::Unregister(const std::string& name) {
    std::lock_guard lock(registryMutex);
    Registry().erase(name);
}

bool SceneManager::IsRegistered(const std::string& name) {
    std::lock_guard lock(registryMutex);
    return Registry().count(name) > 0;
}

// Returns a copy, so the builder can run after the lock is released and may itself call Register.
// An unknown name gives an empty function; test it before calling.
SceneManager::Builder SceneManager::FindBuilder(const std::string& name) {
    std::lock_guard lock(registryMutex);
    auto it = Registry().find(name);
    return it == Registry().end() ? Builder() : it->second;
}

void SceneManager::LoadScene(const std::string& name) {
    Detail::RequireMainThread("SceneManager::LoadScene");
    if (!IsRegistered(name)) {
        Log(LogType::Error, "Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return;
    }
    Runtime::Require().RequestSceneLoad(name);
}

const std::string& SceneManager::activeSceneName() {
    return Runtime::Require().activeSceneName();
}

Subscribable<const std::string&>& SceneManager::sceneLoaded() {
    return Runtime::Require().sceneLoaded();
}

}  // namespace Engine
