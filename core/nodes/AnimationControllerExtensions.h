#pragma once
// Moorfield::Core::AnimationControllerExtensions: the length of an animator's
// clip by name, for waiting until an animation has played.
//
// Threading: main thread only.

#include <string_view>

#include "engine/Animator.h"

namespace Moorfield::Core {

class AnimationControllerExtensions {
public:
    // Seconds of the first clip of the animator's controller with that name; 0
    // when the animator or its controller is missing or no clip has the name.
    static float GetClipLength(const Engine::Animator* animator, std::string_view clipName);
};

}  // namespace Moorfield::Core
