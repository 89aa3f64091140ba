#pragma once
// The callbacks a global update manager passes on (core/updates/IGlobalUpdateManager.h).
// Times are in seconds: the frame's scaled and unscaled step, or the fixed step.
//
// Threading: called on the main thread.

namespace Moorfield::Core {

class IUpdateable {
public:
    virtual ~IUpdateable() = default;
    virtual void DoUpdate(float deltaTime, float unscaledDeltaTime) = 0;
};

class IFixedUpdateable {
public:
    virtual ~IFixedUpdateable() = default;
    virtual void DoFixedUpdate(float fixedDeltaTime) = 0;
};

class ILateUpdateable {
public:
    virtual ~ILateUpdateable() = default;
    virtual void DoLateUpdate(float deltaTime, float unscaledDeltaTime) = 0;
};

}  // namespace Moorfield::Core
