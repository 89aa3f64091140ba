#pragma once
// The two failures of date and time-span arithmetic, named as the game's code
// expects them: a value outside the representable range, and an arithmetic
// overflow.
//
// Threading: any thread.

#include <stdexcept>

namespace Engine {

class ArgumentOutOfRangeException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class OverflowException : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

}  // namespace Engine
