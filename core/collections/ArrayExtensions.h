/*
 * Walks ordered selections of a pool lazily and builds ranges, slices, joins and picks as new
 * vectors. PermutationSequence puts the pool into shared constant storage; each iterator it hands
 * out shares that pool but keeps its own position state, so walks are independent and an iterator
 * may outlive the sequence. The ArrayExtensions functions that take positions check them before
 * touching an element and throw on a bad one. Swap changes its argument in place.
 */
#pragma once
// Small array tools: integer ranges, slicing and joining, swapping, picking by
// index, and the ordered k-permutations that the exact drop odds walk.
//
// Threading: any thread; no shared state.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/DateTimeErrors.h"

// Every ordered selection of r distinct positions of a pool, in lexicographic
// order of the positions: (0,1) (0,2) (1,0) (1,2) (2,0) (2,1) for 3 and 2.
// Lazy, and can be walked again from the start; n!/(n-r)! arrays, one empty
// array for r = 0, none when r exceeds the pool.
template <class T>
class PermutationSequence {
public:
    PermutationSequence(std::vector<T> pool, int32_t r)
        : pool_(std::make_shared<const std::vector<T>>(std::move(pool))), r_(r) {
        // Checked while r is still signed: the iterator converts it to size_t, where a negative
        // count would turn into a huge one and pass for an empty sequence.
        if (r < 0)
            throw Engine::ArgumentOutOfRangeException("The number of draws must be 0 or more.");
    }

    class iterator {
    public:
        using value_type = std::vector<T>;
        using difference_type = std::ptrdiff_t;
        using reference = const std::vector<T>&;
        using pointer = const std::vector<T>*;
        using iterator_category = std::input_iterator_tag;

        iterator() = default;
        iterator(std::shared_ptr<const std::vector<T>> pool, int32_t r)
            : pool_(std::move(pool)), r_(size_t(r)), done_(false) {
            const size_t n = pool_->size();
            // Too small a pool starts out done, which makes begin() equal to end().
            if (n < r_) {
                done_ = true;
                return;
            }
            for (size_t i = 0; i < n; ++i)
                indices_.push_back(i);
            // cycles_[i] counts the choices left for position i, the current one included. For n =
            // 3 and r = 2 it starts as {3, 2}: three candidates for the first place, then two for
            // the second.
            for (size_t i = 0; i < r_; ++i)
                cycles_.push_back(n - i);
            Fill();
        }

        // The reference is to a buffer that the next increment overwrites, so copy the selection
        // to keep it.
        reference operator*() const { return current_; }
        pointer operator->() const { return &current_; }
        iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        // Finished iterators are all equal, which ends a range-for loop; an unfinished one equals
        // only itself, not even its own copy.
        bool operator==(const iterator& other) const {
            return done_ == other.done_ && (done_ || this == &other);
        }

    private:
        void Fill() {
            current_.clear();
            for (size_t i = 0; i < r_; ++i)
                current_.push_back((*pool_)[indices_[i]]);
        }
        void Advance() {
            const size_t n = pool_->size();
            if (n == 0) {
                done_ = true;
                return;
            }
            // Works from the last drawn position leftwards, like an odometer. With n = 3, r = 2,
            // indices_ {0,1,2} and cycles_ {3,2}, the first step lowers cycles_[1] to 1 and swaps
            // places 1 and 2, giving (0,2). The next step brings it to 0, restores {0,1,2}, then
            // lowers cycles_[0] to 2 and swaps places 0 and 1, giving (1,0).
            for (size_t k = r_; k-- > 0;) {
                if (--cycles_[k] == 0) {
                    // Position k has used up its choices. Moving its index to the end puts the
                    // tail back in ascending order, which the swap further left relies on to keep
                    // the sequence lexicographic.
                    const size_t moved = indices_[k];
                    indices_.erase(indices_.begin() + std::ptrdiff_t(k));
                    indices_.push_back(moved);
                    cycles_[k] = n - k;
                } else {
                    std::swap(indices_[k], indices_[n - cycles_[k]]);
                    Fill();
                    return;
                }
            }
            // Reached when every position has wrapped round, and at once for r = 0, whose single
            // empty selection has then been given.
            done_ = true;
        }

        std::shared_ptr<const std::vector<T>> pool_;
        size_t r_ = 0;
        std::vector<size_t> indices_;
        std::vector<size_t> cycles_;
        std::vector<T> current_;
        // A default-constructed iterator is therefore the end marker.
        bool done_ = true;
    };

    iterator begin() const { return iterator(pool_, r_); }
    iterator end() const { return iterator(); }

private:
    std::shared_ptr<const std::vector<T>> pool_;
    int32_t r_;
};

class ArrayExtensions {
public:
    // From start towards stop (excluded) in steps of step; the step must point
    // from start to stop (std::invalid_argument otherwise, unless they are equal).
    static std::vector<int32_t> Range(int32_t start, int32_t stop, int32_t step) {
        if (start == stop)
            return {};
        if (step == 0 || (stop > start) != (step > 0))
            throw std::invalid_argument("'step' must point from 'start' towards 'stop'.");
        // Subtracting as doubles avoids int32_t overflow for far-apart bounds. Range(0, 10, 3)
        // reserves ceil(10 / 3) = 4 places for 0, 3, 6, 9.
        const double size = std::ceil(std::fabs(double(start) - double(stop)) / std::fabs(double(step)));
        std::vector<int32_t> values;
        values.reserve(size_t(size));
        // The counter is 64-bit because the last step may pass the int32_t limits before the loop
        // test stops it.
        for (int64_t v = start; start < stop ? v < stop : v > stop; v += step)
            values.push_back(int32_t(v));
        return values;
    }
    static std::vector<int32_t> Range(int32_t length) { return Range(0, length, 1); }

    template <class T>
    static std::vector<T> Concat(const std::vector<T>& target, const std::vector<T>& other) {
        std::vector<T> out(target);
        out.insert(out.end(), other.begin(), other.end());
        return out;
    }

    // Elements [start, end); throws ArgumentOutOfRangeException outside the array.
    template <class T>
    static std::vector<T> Slice(const std::vector<T>& target, int32_t start, int32_t end) {
        // The first two tests ensure end is not negative before it is cast to size_t. Equal bounds
        // are allowed and give an empty vector.
        if (start < 0 || end < start || size_t(end) > target.size())
            throw Engine::ArgumentOutOfRangeException("Index was outside the bounds of the array.");
        return std::vector<T>(target.begin() + start, target.begin() + end);
    }
    template <class T>
    static std::vector<T> Slice(const std::vector<T>& target, int32_t index) {
        return Slice(target, index, int32_t(target.size()));
    }

    // The first sliceEnd elements of target, then other; sliceEnd must lie in
    // 0 .. length - 1.
    template <class T>
    static std::vector<T> SliceAndConcat(const std::vector<T>& target, int32_t sliceEnd,
                                         const std::vector<T>& other) {
        // Stricter than Slice: a sliceEnd equal to the length is refused, so an empty target
        // always throws. {1, 2, 3} cut at 1 and joined with {9} gives {1, 9}.
        if (sliceEnd < 0 || size_t(sliceEnd) >= target.size())
            throw Engine::ArgumentOutOfRangeException("'sliceEnd' is out of range.");
        return Concat(Slice(target, 0, sliceEnd), other);
    }

    template <class T>
    static void Swap(std::vector<T>& target, int32_t sourceIndex, int32_t destinationIndex) {
        if (sourceIndex < 0 || destinationIndex < 0 || size_t(sourceIndex) >= target.size() ||
            size_t(destinationIndex) >= target.size())
            throw Engine::ArgumentOutOfRangeException("Index was outside the bounds of the array.");
        std::swap(target[size_t(sourceIndex)], target[size_t(destinationIndex)]);
    }

    // Follows the order of indices, and an index may repeat: {a, b, c} with {2, 0, 2} gives {c, a,
    // c}.
    template <class T>
    static std::vector<T> Pull(const std::vector<T>& array, const std::vector<int32_t>& indices) {
        std::vector<T> out;
        out.reserve(indices.size());
        for (const int32_t index : indices) {
            if (index < 0 || size_t(index) >= array.size())
                throw Engine::ArgumentOutOfRangeException("Index was outside the bounds of the array.");
            out.push_back(array[size_t(index)]);
        }
        return out;
    }

    template <class T>
    static PermutationSequence<T> Permutations(std::vector<T> pool, int32_t numberOfDraws) {
        return PermutationSequence<T>(std::move(pool), numberOfDraws);
    }
    template <class T>
    static PermutationSequence<T> Permutations(std::vector<T> items) {
        // The size must be read before items is moved from.
        const int32_t size = int32_t(items.size());
        return PermutationSequence<T>(std::move(items), size);
    }
};
