// Cipher text from files and preferences: decryption must fail cleanly (never
// crash or leak) on anything, and what is encrypted must decrypt to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "core/crypto/StringCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)Moorfield::Core::StringCipher::Decrypt(text, "fuzzing pass phrase");
    } catch (const std::exception&) {
    }
    if (size < 256) {
        const std::string cipher = Moorfield::Core::StringCipher::Encrypt(text, "fuzzing pass phrase");
        if (Moorfield::Core::StringCipher::Decrypt(cipher, "fuzzing pass phrase") != text)
            std::abort();
    }
    return 0;
}
