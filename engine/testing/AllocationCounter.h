#pragma once
// Engine::Testing::AllocationCounter: counts the heap allocations made while it
// counts, through replaced global allocation functions.
//
// Include this header in exactly one source file of a program (a test program
// of its own, or a benchmark): it defines the program's operator new and
// delete. The other engine tests keep the sanitizer's allocator checks.
//
// Threading: counts allocations of every thread while counting.

#include <atomic>
#include <cstdlib>
#include <new>

namespace Engine::Testing {

class AllocationCounter {
public:
    // Counts the allocations `f` makes.
    template <class F>
    static long During(F&& f) {
        Count() = 0;
        Counting() = true;
        f();
        Counting() = false;
        return Count().load();
    }
    static std::atomic<bool>& Counting() {
        static std::atomic<bool> counting{false};
        return counting;
    }
    static std::atomic<long>& Count() {
        static std::atomic<long> count{0};
        return count;
    }
    static void* Allocate(std::size_t size) {
        if (Counting().load(std::memory_order_relaxed))
            Count().fetch_add(1, std::memory_order_relaxed);
        if (void* p = std::malloc(size ? size : 1))
            return p;
        throw std::bad_alloc();
    }
    static void* AllocateAligned(std::size_t size, std::align_val_t align) {
        if (Counting().load(std::memory_order_relaxed))
            Count().fetch_add(1, std::memory_order_relaxed);
        const std::size_t a = static_cast<std::size_t>(align);
        if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
            return p;
        throw std::bad_alloc();
    }
};

}  // namespace Engine::Testing

// The replaced operator new hands out malloc's memory, so the replaced delete
// frees it rightly; GCC, seeing both inlined, cannot tell.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    return Engine::Testing::AllocationCounter::Allocate(size);
}
void* operator new[](std::size_t size) {
    return Engine::Testing::AllocationCounter::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Engine::Testing::AllocationCounter::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return Engine::Testing::AllocationCounter::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return Engine::Testing::AllocationCounter::AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
