#pragma once
// In-place shuffle with the engine's random numbers (Fisher-Yates from the end),
// so a seeded test sees the same order every run.
//
// Threading: any thread (Engine::Random serialises its draws).

#include <utility>
#include <vector>

#include "engine/Random.h"

namespace Moorfield::Core {

class ListExtensions {
public:
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (size_t k = list.size(); k >= 2; --k) {
            const size_t p = size_t(Engine::Random::Range(0, int32_t(k)));
            std::swap(list[p], list[k - 1]);
        }
    }
};

}  // namespace Moorfield::Core
