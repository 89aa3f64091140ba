/*
 * Collects a response body in memory behind a mutex, so one thread can append while another takes
 * a copy.
 */
#include "engine/WebHandlers.h"

namespace Engine {

std::string DownloadHandler::text() const {
    const std::vector<uint8_t> bytes = data();
    return std::string(bytes.begin(), bytes.end());
}

bool DownloadHandlerBuffer::ReceiveData(const uint8_t* bytes, size_t size) {
    std::lock_guard lock(mutex_);
    body_.insert(body_.end(), bytes, bytes + size);
    return true;
}

std::vector<uint8_t> DownloadHandlerBuffer::data() const {
    std::lock_guard lock(mutex_);
    return body_;
}

void DownloadHandlerBuffer::Dispose() {
    std::lock_guard lock(mutex_);
    body_.clear();
    // clear alone keeps the capacity; this asks for the memory back.
    body_.shrink_to_fit();
}

}  // namespace Engine
