#pragma once
// Minimum, maximum and clamp for any type with a three-way comparison: a
// CompareTo member (negative, zero, positive) when it has one, else its
// operators. Ties give the second argument (Min, Max) or keep the earliest
// element (the array forms).
//
// Threading: any thread.

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

class MathUtility {
public:
    MathUtility() = default;

    template <class T>
    static const T& Min(const T& a, const T& b) {
        return Compare(a, b) < 0 ? a : b;
    }
    template <class T>
    static const T& Max(const T& a, const T& b) {
        return Compare(a, b) > 0 ? a : b;
    }

    // Throw std::invalid_argument for an empty array.
    template <class T>
    static const T& Min(const std::vector<T>& args) {
        RequireElements(args.size());
        size_t best = 0;
        for (size_t i = 1; i < args.size(); ++i)
            if (Compare(args[i], args[best]) < 0)
                best = i;
        return args[best];
    }
    template <class T>
    static const T& Max(const std::vector<T>& args) {
        RequireElements(args.size());
        size_t best = 0;
        for (size_t i = 1; i < args.size(); ++i)
            if (Compare(args[i], args[best]) > 0)
                best = i;
        return args[best];
    }

    // Bounds given the wrong way round are exchanged.
    template <class T>
    static const T& Clamp(const T& value, const T& min, const T& max) {
        const T* low = &min;
        const T* high = &max;
        if (Compare(*low, *high) > 0)
            std::swap(low, high);
        if (Compare(value, *low) < 0)
            return *low;
        if (Compare(value, *high) > 0)
            return *high;
        return value;
    }

private:
    template <class T>
    static int32_t Compare(const T& a, const T& b) {
        if constexpr (requires { a.CompareTo(b); }) {
            return int32_t(a.CompareTo(b));
        } else {
            return a < b ? -1 : (b < a ? 1 : 0);
        }
    }
    static void RequireElements(size_t count) {
        if (count == 0)
            throw std::invalid_argument("'args' cannot cannot have a length of 0");
    }
};
