#pragma once
// Hashing, message authentication, key derivation and random bytes, over
// OpenSSL's libcrypto. Failures of the library raise CryptographicException.
//
// Threading: any thread; nothing is shared.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Moorfield::Core {

using Bytes = std::vector<uint8_t>;

// A cipher, signature or key failure (a bad padding, a missing key, a library error).
class CryptographicException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Crypto {
public:
    static Bytes Md5(std::span<const uint8_t> data);
    static Bytes HmacSha1(std::span<const uint8_t> key, std::span<const uint8_t> message);
    // PBKDF2 (RFC 2898) with HMAC-SHA1; `length` bytes of derived key.
    static Bytes Pbkdf2HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt,
                                int iterations, size_t length);
    // Bytes from the operating system's cryptographic random source.
    static Bytes RandomBytes(size_t count);

    // Lower-case hexadecimal, two digits per byte.
    static std::string ToHex(std::span<const uint8_t> bytes);
    // Reads hexadecimal of either case; throws std::invalid_argument on anything else.
    static Bytes FromHex(std::string_view hex);

    static std::span<const uint8_t> AsBytes(std::string_view text) {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }
};

}  // namespace Moorfield::Core
