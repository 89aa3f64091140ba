/*
 * Reads and sets the clock values held by the current runtime; nothing is stored here. Getters go
 * through Runtime::Require, setters through HostAccess.
 */
#include "engine/Time.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/host/HostAccess.h"

namespace Engine {

double Time::deltaTime() {
    return Runtime::Require().time().deltaTime;
}
double Time::unscaledDeltaTime() {
    return Runtime::Require().time().unscaledDeltaTime;
}
double Time::time() {
    return Runtime::Require().time().time;
}
double Time::unscaledTime() {
    return Runtime::Require().time().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return Runtime::Require().time().realtimeSinceStartup;
}
int64_t Time::frameCount() {
    return Runtime::Require().time().frameCount;
}
double Time::timeScale() {
    return Runtime::Require().time().timeScale;
}
// Negative scales become 0, so -2 stops scaled time. NaN also gives 0, because std::max keeps its
// first argument when the comparison is false.
void Time::SetTimeScale(double scale) {
    HostAccess::Current().time().timeScale = std::max(0.0, scale);
}
int Time::targetFrameRate() {
    return Runtime::Require().time().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    HostAccess::Current().time().targetFrameRate = fps;
}

}  // namespace Engine
