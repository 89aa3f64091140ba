// Cipher text from files and preferences: decryption must fail cleanly (never
// crash or leak) on anything, and what is encrypted must decrypt to itself.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "core/crypto/StringCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)StringCipher::Decrypt(text, "fuzzing pass phrase");
    } catch (const std::exception&) {
    }
    // Plain text is taken as UTF-8 (invalid bytes become U+FFFD), so only ASCII
    // text is expected back byte for byte.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; });
    if (size < 256 && ascii) {
        const std::string cipher = StringCipher::Encrypt(text, "fuzzing pass phrase");
        if (StringCipher::Decrypt(cipher, "fuzzing pass phrase") != text)
            std::abort();
    }
    return 0;
}
