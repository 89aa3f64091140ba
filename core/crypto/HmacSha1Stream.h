#pragma once
// HMAC-SHA1 over a message given in pieces, for messages too large to join
// first (a save's signature text). Same result as Crypto::HmacSha1 over the
// pieces joined.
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
    // The 20-byte MAC; the stream is spent afterwards.
    Bytes Final();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Moorfield::Core
