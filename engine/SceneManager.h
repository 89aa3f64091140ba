#pragma once
// Scenes by name. A scene is built by a registered builder function that creates
// its nodes; loading a scene destroys every root node that does not survive scene
// loads and then runs the builder. LoadScene takes effect at the end of the
// current frame; the host loads the first scene before the first frame.
//
// Threading: main thread only. The registry of builders is process-wide (like a
// build's scene list) and outlives runtimes.

#include <functional>
#include <string>

#include "engine/Event.h"

namespace Engine {

class SceneManager {
public:
    using Builder = std::function<void()>;

    static void Register(const std::string& name, Builder builder);
    // Forgets a builder (a name not registered is ignored): a builder that holds
    // on to an object must go before that object does.
    static void Unregister(const std::string& name);
    static bool IsRegistered(const std::string& name);
    static Builder FindBuilder(const std::string& name);

    // Requests a scene load at the end of the frame; an unknown name is logged.
    static void LoadScene(const std::string& name);
    static const std::string& activeSceneName();
    static Subscribable<const std::string&>& sceneLoaded();
};

}  // namespace Engine
