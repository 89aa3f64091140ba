#include "engine/Random.h"

#include <mutex>
#include <random>
#include <utility>

namespace Engine {

namespace {
std::mutex randomMutex;
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    std::lock_guard lock(randomMutex);
    Generator().seed(seed);
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min)
        return min;
    std::lock_guard lock(randomMutex);
    std::uniform_int_distribution<int64_t> dist(min, int64_t(max) - 1);
    return static_cast<int32_t>(dist(Generator()));
}

float Random::Range(float min, float max) {
    if (min > max)
        std::swap(min, max);
    std::lock_guard lock(randomMutex);
    const double unit = double(Generator()()) / double(std::mt19937::max());
    return static_cast<float>(min + (double(max) - double(min)) * unit);
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

}  // namespace Engine
