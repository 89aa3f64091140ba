#pragma once
// A body sink that keeps the whole body in memory up to a fixed size and
// refuses anything past it, so the transfer fails as "Reply too large" rather
// than growing without end on a reply that never stops.
//
// Like every DownloadHandler, it is fed on the engine's transfer thread and
// read on the main thread; it guards its own state.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/WebHandlers.h"

namespace Engine {

class BoundedDownloadHandler final : public DownloadHandler {
public:
    explicit BoundedDownloadHandler(size_t limit) : limit_(limit) {}

    bool ReceiveData(const uint8_t* bytes, size_t size) override {
        std::lock_guard lock(mutex_);
        if (size > limit_ - body_.size())
            return false;
        body_.insert(body_.end(), bytes, bytes + size);
        return true;
    }
    std::vector<uint8_t> data() const override {
        std::lock_guard lock(mutex_);
        return body_;
    }
    void Dispose() override {
        std::lock_guard lock(mutex_);
        body_.clear();
    }

private:
    const size_t limit_;
    mutable std::mutex mutex_;
    std::vector<uint8_t> body_;
};

}  // namespace Engine
