#pragma once
// MilestoneNotch: a milestone marker for the map's blueprints: the target's
// icon and count and a notch, with an animator whose integer "State" and
// trigger "Update" move it between incomplete, active and complete.
//
// Register with RegisterMapTypes.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "engine/Documents.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class Animator;
class Image;
class RichText;
class Sprite;
}  // namespace Engine

class MilestoneNotch : public Engine::SerializableComponent {
public:
    enum class State { Incomplete = 0, Active = 1, Complete = 2 };

    // The event theme's goalTargetTextColor; unset: the count keeps its colour.
    static std::function<Engine::Color()>& goalTargetTextColor();

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _targetIcon;
    Engine::NodeReference _notchImage;
    Engine::ComponentReference<Engine::RichText> _targetCountDisplay;
    Engine::ComponentReference<Engine::Animator> _animator;

    static void RegisterType();

    bool notchVisible() const;
    void SetNotchVisible(bool visible);
    double count() const { return _count; }
    void SetCount(double count) { UpdateCount(count); }
    void UpdateCount(double count);
    void Setup(std::shared_ptr<const Engine::Sprite> sprite, double count);
    // Without skipping, nothing when the animator is already in that state;
    // skipping lands in the state's final pose at once.
    void SetState(State state, bool skipTransitions);

private:
    double _count = 0;
};
