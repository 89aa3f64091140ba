#pragma once
// Engine::Animator: plays a node's animations from its controller. For now the
// controller is only the list of its clips (name and length); the state machine
// comes with the UI. Clips and controllers are assets ("AnimationClip",
// "AnimatorController").
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/Bundles.h"
#include "engine/Component.h"

namespace Engine {

// Clips and controllers are asset stubs (a name and metadata) until the UI
// brings animation; a clip knows its length.
class AnimationClip : public AssetStub {
public:
    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength) : length(clipLength) { name = std::move(clipName); }
    float length = 0;  // seconds
};

class AnimatorController : public AssetStub {
public:
    std::vector<AnimationClip> animationClips;
};

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> runtimeAnimatorController;
};

}  // namespace Engine
