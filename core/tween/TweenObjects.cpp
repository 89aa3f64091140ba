/*
 * Stamps a tween with a time-based id and copies settings between tweens.
 */
#include "core/tween/TweenObjects.h"

#include "engine/Format.h"
#include "engine/Time.h"

namespace Moorfield::Core {

void BaseTweenObject::Init() {
    _id = "tween" + Engine::FormatArg(static_cast<float>(Engine::Time::time())).ToString();
}

// The id, start time, flags and the subclass's values stay untouched.
void BaseTweenObject::CopyTween(const BaseTweenObject& other) {
    totalTime = other.totalTime;
    delay = other.delay;
    ease = other.ease;
    _tweenType = other._tweenType;
}

}  // namespace Moorfield::Core
