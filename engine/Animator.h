#pragma once
// Engine::Animator: plays a node's animations from its controller. For now the
// controller is only the list of its clips (name and length); the state machine
// comes with the UI.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace Engine {

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
};

struct AnimatorController {
    std::vector<AnimationClip> animationClips;
};

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> runtimeAnimatorController;
};

}  // namespace Engine
