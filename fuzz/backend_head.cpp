// The backend front's reading of a request head from the bytes received so
// far. Any bytes must read as incomplete, awaiting a body, complete or refused,
// never crash; a complete or awaiting head lies within the bytes and its body
// within the cap, and reading more bytes after a complete request never
// changes where that request ends.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "apps/backend/Front.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr std::size_t kMaxHead = 1024;
    constexpr std::size_t kMaxBody = 4096;
    const std::string received(reinterpret_cast<const char*>(data), size);
    const auto read = Backend::ReadRequestHead(received, kMaxHead, kMaxBody);
    using State = Backend::RequestHead::State;
    if (read.state == State::Refused || read.state == State::Incomplete)
        return 0;
    if (read.bodyStart > received.size() || read.bodyStart > kMaxHead || read.bodyLength > kMaxBody)
        std::abort();
    if (read.head.size() < 4 || read.head.compare(read.head.size() - 4, 4, "\r\n\r\n") != 0)
        std::abort();
    if (read.state == State::Complete) {
        if (read.bodyStart + read.bodyLength > received.size())
            std::abort();
        const auto again = Backend::ReadRequestHead(received + "GET / HTTP/1.1\r\n\r\n", kMaxHead, kMaxBody);
        if (again.state != State::Complete || again.bodyStart != read.bodyStart ||
            again.bodyLength != read.bodyLength)
            std::abort();
    }
    return 0;
}
