#pragma once
// HMAC-SHA1 over a message given in pieces, for messages too large to join
// first (a save's signature text). Same result as Crypto::HmacSha1 over the
// pieces joined. One stream signs any number of messages with its key in turn
// (Restart): the key is prepared once, which is most of the cost of a short
// message (a backend request's form).
//
// Threading: one stream per thread.

#include <cstdint>
#include <memory>
#include <span>

#include "core/crypto/Crypto.h"

namespace Moorfield::Core {

class HmacSha1Stream {
public:
    // Throws CryptographicException when the library cannot start the MAC.
    explicit HmacSha1Stream(std::span<const uint8_t> key);
    ~HmacSha1Stream();
    HmacSha1Stream(const HmacSha1Stream&) = delete;
    HmacSha1Stream& operator=(const HmacSha1Stream&) = delete;

    void Update(std::span<const uint8_t> piece);
    // The 20-byte MAC; the stream is spent afterwards, until Restart.
    Bytes Final();
    // Begins a new message with the same key: whatever was fed since the last
    // start, finished or not, is dropped.
    void Restart();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Moorfield::Core
