#pragma once
// Moorfield::SingletonComponent<T>: a scene component of which only one lives.
// The first component of type T to be created registers as the instance and
// its node survives scene loads; any later one logs an error and destroys its
// own node. T is the deriving component itself:
//
//   class Jukebox : public Moorfield::SingletonComponent<Jukebox> { ... };
//
// A subclass that overrides Awake must call SingletonComponent<T>::Awake first.
//
// Threading: main thread only.

#include <typeinfo>

#include "core/Debug.h"
#include "engine/Component.h"
#include "engine/Demangle.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace Moorfield {

template <class T>
class SingletonComponent : public Engine::Component {
public:
    ~SingletonComponent() override = default;

    // The registered instance; null (with an error logged) when none lives.
    static T* instance() {
        if (!_instance)
            Core::Debug::LogErrorFormat("Instance of type {0} does not exist", TypeName());
        return _instance.Get();
    }

    void Awake() override {
        if (_instance) {
            Core::Debug::LogErrorFormat(
                "Instance of type {0} already exist. This game object will be destroyed now.", TypeName());
            Engine::Node::Destroy(node());
            return;
        }
        _instance = GetComponent<T>();
        node()->SetSurviveSceneLoads(true);
    }

protected:
    SingletonComponent() = default;

private:
    static std::string TypeName() { return Engine::DemangledName(typeid(T)); }

    inline static Engine::Ref<T> _instance;
};

}  // namespace Moorfield
