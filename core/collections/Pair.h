#pragma once
// A generic two-value record: both values set at construction and writable.
//
// Threading: plain data; one thread at a time.

#include <utility>

namespace Moorfield::Core {

template <class T, class U>
class Pair {
public:
    Pair(T left, U right) : Left(std::move(left)), Right(std::move(right)) {}

    T Left;
    U Right;
};

}  // namespace Moorfield::Core
