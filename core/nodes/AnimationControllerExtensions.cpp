#include "core/nodes/AnimationControllerExtensions.h"

namespace Moorfield::Core {

float AnimationControllerExtensions::GetClipLength(const Engine::Animator* animator,
                                                   std::string_view clipName) {
    if (!animator || !animator->runtimeAnimatorController)
        return 0;
    for (const auto& clip : animator->runtimeAnimatorController->animationClips)
        if (clip.name == clipName)
            return clip.length;
    return 0;
}

}  // namespace Moorfield::Core
