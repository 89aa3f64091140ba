#pragma once
// PlatformDependentActivatorBase: switches nodes (PlatformDependentObjectActivator)
// or behaviours (PlatformDependentScriptActivator) on or off when it wakes,
// when the game runs on one of the listed platforms. In the Windows or macOS
// editor it acts only when set to act as the mobile build does.
//
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

class PlatformDependentActivatorBase : public Engine::Component {
public:
    enum class ActionType : int32_t { Activate = 0, Deactivate = 1 };
    enum class EditorBehaviorMode : int32_t { FacebookGameroom = 0, Mobile = 1, Steam = 2 };

    ActionType _action = ActionType::Activate;
    std::vector<Engine::RuntimePlatform> _platforms;
    EditorBehaviorMode _onlyRunOnBuildTarget = EditorBehaviorMode::Mobile;

    // Runs the check now (it also runs when the component wakes).
    void Run();

protected:
    void Awake() override { Run(); }
    virtual void Apply(bool enabled) = 0;
};

class PlatformDependentObjectActivator : public PlatformDependentActivatorBase {
public:
    std::vector<Engine::Ref<Engine::Node>> _objects;

protected:
    void Apply(bool enabled) override;
};

class PlatformDependentScriptActivator : public PlatformDependentActivatorBase {
public:
    std::vector<Engine::Ref<Engine::Component>> _scripts;

protected:
    void Apply(bool enabled) override;
};
