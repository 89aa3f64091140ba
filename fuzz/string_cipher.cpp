// Cipher text from files and preferences: decryption must fail cleanly (never
// crash or leak) on anything, and what is encrypted must decrypt to itself.
// The derived keys are kept for the run (StringCipher::Keys): a text derives a
// key only for a salt not seen lately, as the derivation would otherwise be
// most of every input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "core/crypto/StringCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static StringCipher::Keys keys("fuzzing pass phrase", 64);
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)StringCipher::Decrypt(text, keys);
    } catch (const std::exception&) {
    }
    // Plain text is taken as UTF-8 (invalid bytes become U+FFFD), so only ASCII
    // text is expected back byte for byte.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; });
    if (size < 256 && ascii) {
        const std::string cipher = StringCipher::Encrypt(text, keys);
        if (StringCipher::Decrypt(cipher, keys) != text)
            std::abort();
    }
    return 0;
}
