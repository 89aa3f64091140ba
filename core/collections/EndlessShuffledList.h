#pragma once
// An endless shuffled sequence over a fixed set of items: each cycle gives
// every item once in a new order, and the last item of a cycle never opens the
// next one, so the same item never comes twice in a row (with distinct items).
// The first call of Next already moves past the first shuffled item, so the
// first cycle yields n - 1 items.
//
// Threading: main thread; not synchronised.

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/collections/ListExtensions.h"
#include "engine/Random.h"

template <class T>
class EndlessShuffledList {
public:
    class Enumerator {
    public:
        // Throws std::invalid_argument for fewer than 2 items.
        explicit Enumerator(const std::vector<T>& source) : source_(source) {
            if (source_.size() < 2)
                throw std::invalid_argument("Source needs to have more than 1 item to be worth shuffling");
            buffer_ = source_;
            Moorfield::Core::ListExtensions::Shuffle(buffer_);
        }

        // Always succeeds.
        bool MoveNext() {
            buffer_.erase(buffer_.begin());
            if (buffer_.size() == 1) {
                buffer_.insert(buffer_.end(), source_.begin(), source_.end());
                ShuffleBufferPreservingFirst();
            }
            return true;
        }
        const T& Current() const { return buffer_.front(); }
        [[noreturn]] void Reset() { throw std::logic_error("Specified method is not supported."); }
        void Dispose() {
            source_.clear();
            buffer_.clear();
        }

        // `times` exchanges among the positions after the first (0 or less: the
        // source count), then one more if the next item would repeat the current.
        // Positions are drawn from 1 to count - 2, so the last position keeps the
        // source's last item and ends every later cycle.
        void ShuffleBufferPreservingFirst(int times = 0) {
            if (times <= 0)
                times = int(source_.size());
            const int32_t count = int32_t(buffer_.size());
            for (int i = 0; i < times; ++i) {
                const int32_t a = Engine::Random::Range(1, count - 1);
                const int32_t b = Engine::Random::Range(1, count - 1);
                std::swap(buffer_[size_t(a)], buffer_[size_t(b)]);
            }
            size_t last = 0;
            for (size_t i = 0; i < buffer_.size(); ++i)
                if (buffer_[i] == buffer_.front())
                    last = i;
            if (last == 1)
                std::swap(buffer_[1], buffer_[size_t(Engine::Random::Range(2, count - 1))]);
        }

    private:
        std::vector<T> source_;
        std::vector<T> buffer_;
    };

    explicit EndlessShuffledList(std::vector<T> source) : source(std::move(source)) {}

    // The next item, forever. The first call makes the shared enumerator (and
    // throws as its constructor does).
    const T& Next() {
        if (!enumerator)
            enumerator = std::make_shared<Enumerator>(source);
        enumerator->MoveNext();
        return enumerator->Current();
    }
    // The shared enumerator once Next has made it, else a new one that is not kept.
    std::shared_ptr<Enumerator> GetEnumerator() const {
        return enumerator ? enumerator : std::make_shared<Enumerator>(source);
    }

    const std::vector<T> source;
    std::shared_ptr<Enumerator> enumerator;
};
