#pragma once
// Engine::Time: the frame clock of the running game. Scaled time (deltaTime,
// time) follows timeScale; unscaled and real time do not. Under the real-time
// host real time is the wall clock since start-up; under the FrameDriver it is
// virtual and advances with the frames.
//
// Threading: main thread only.

#include <cstdint>

namespace Engine {

class Time {
public:
    static double deltaTime();
    static double unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static int64_t frameCount();
    static double timeScale();
    static void SetTimeScale(double scale);
    // Frames per second the host aims for; -1 lets the host choose (60).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace Engine
