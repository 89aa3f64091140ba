/*
 * Wraps OpenSSL's one-shot MD5, HMAC-SHA1, PBKDF2 and random calls so that results come back as
 * byte vectors and failures as exceptions, and converts bytes to and from hexadecimal. Two helpers
 * carry the shared rules: one turns the library's error queue into a message, the other narrows
 * sizes to the int parameters the library takes. The functions keep no state between calls.
 */
#include "core/crypto/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <limits>

namespace Moorfield::Core {

namespace {

[[noreturn]] void Fail(const char* what) {
    // This takes the oldest entry of the calling thread's OpenSSL error queue; 0 means the queue
    // was empty, and the message is then the bare text.
    const unsigned long code = ERR_get_error();
    std::string message = what;
    if (code != 0) {
        char reason[256];
        ERR_error_string_n(code, reason, sizeof reason);
        message += ": ";
        message += reason;
    }
    // Entries left in the queue would otherwise be reported as the reason for some later,
    // unrelated failure.
    ERR_clear_error();
    throw CryptographicException(message);
}

int CheckedInt(size_t size, const char* what) {
    // A plain cast of a larger size could turn negative or lose its high bits, and the library
    // would work on the wrong length.
    if (size > size_t(std::numeric_limits<int>::max()))
        throw CryptographicException(std::string(what) + ": input too large");
    return int(size);
}

}  // namespace

Bytes Crypto::Md5(std::span<const uint8_t> data) {
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_md5(), nullptr) != 1)
        Fail("MD5 failed");
    // The buffer starts at the largest digest size OpenSSL has and is cut to the length it
    // reports, 16 bytes for MD5.
    digest.resize(length);
    return digest;
}

Bytes Crypto::HmacSha1(std::span<const uint8_t> key, std::span<const uint8_t> message) {
    Bytes mac(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    // An empty key still needs a valid pointer.
    static const uint8_t kNoKey = 0;
    const uint8_t* keyData = key.empty() ? &kNoKey : key.data();
    // Just the key length is narrowed, as HMAC takes the message length as a size_t.
    if (HMAC(EVP_sha1(), keyData, CheckedInt(key.size(), "HMAC-SHA1"), message.data(), message.size(),
             mac.data(), &length) == nullptr)
        Fail("HMAC-SHA1 failed");
    mac.resize(length);
    return mac;
}

Bytes Crypto::Pbkdf2HmacSha1(std::span<const uint8_t> password, std::span<const uint8_t> salt, int iterations,
                             size_t length) {
    if (iterations < 1)
        throw CryptographicException("PBKDF2 needs at least one iteration");
    Bytes key(length);
    static const uint8_t kEmpty = 0;
    const char* pass = password.empty() ? reinterpret_cast<const char*>(&kEmpty)
                                        : reinterpret_cast<const char*>(password.data());
    if (PKCS5_PBKDF2_HMAC(pass, CheckedInt(password.size(), "PBKDF2"), salt.empty() ? &kEmpty : salt.data(),
                          CheckedInt(salt.size(), "PBKDF2"), iterations, EVP_sha1(),
                          CheckedInt(length, "PBKDF2"), key.data()) != 1)
        Fail("PBKDF2-HMAC-SHA1 failed");
    return key;
}

Bytes Crypto::RandomBytes(size_t count) {
    Bytes bytes(count);
    // A count of zero returns an empty vector without calling the library.
    if (count > 0 && RAND_bytes(bytes.data(), CheckedInt(count, "random bytes")) != 1)
        Fail("the random source failed");
    return bytes;
}

std::string Crypto::ToHex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const uint8_t b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0f];
    }
    return hex;
}

Bytes Crypto::FromHex(std::string_view hex) {
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // The even length is what keeps hex[i + 1] in range in the loop below. Empty text passes and
    // gives no bytes.
    if (hex.size() % 2 != 0)
        throw std::invalid_argument("hexadecimal text of odd length");
    Bytes bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            throw std::invalid_argument("not a hexadecimal digit in \"" + std::string(hex) + "\"");
        // "A7" gives 10 and 7, so 10 << 4 | 7 = 167.
        bytes.push_back(uint8_t(high << 4 | low));
    }
    return bytes;
}

}  // namespace Moorfield::Core
