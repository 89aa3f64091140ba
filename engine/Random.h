#pragma once
// The engine's random numbers: integers in [min, max) and floats in
// [min, max], from one seedable generator.
//
// Threading: any thread (calls are serialised); a test that needs a repeatable
// sequence seeds it and draws from one thread.

#include <cstdint>

namespace Engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // An integer in [min, max); min when max <= min.
    static int32_t Range(int32_t min, int32_t max);
    // A float in [min, max] (bounds swapped when min > max).
    static float Range(float min, float max);
    // A float in [0, 1].
    static float value();
};

}  // namespace Engine
