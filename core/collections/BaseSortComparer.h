#pragma once
// A comparer that sorts absent values first; derived comparers only compare two
// present values.
//
// Threading: any thread.

#include <cstdint>

template <class T>
class BaseSortComparer {
public:
    virtual ~BaseSortComparer() = default;

    virtual int32_t Compare(const T* x, const T* y) const {
        if (!x && !y)
            return 0;
        if (!x)
            return -1;
        if (!y)
            return 1;
        return AreNonNullCompare(*x, *y);
    }

protected:
    BaseSortComparer() = default;
    virtual int32_t AreNonNullCompare(const T& x, const T& y) const = 0;
};
