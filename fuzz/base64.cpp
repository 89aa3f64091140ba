// Base64 text from anywhere: decoding must never crash, and what decodes must
// encode back to exactly the text it came from (the decoding is strict).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/crypto/Base64.h"
#include "engine/Format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto bytes = Moorfield::Core::Base64::Decode(text);
        if (Moorfield::Core::Base64::Encode(bytes) != text)
            std::abort();
    } catch (const Engine::FormatException&) {
    }
    const auto encoded = Moorfield::Core::Base64::Encode({data, size});
    const auto decoded = Moorfield::Core::Base64::Decode(encoded);
    if (decoded.size() != size || (size && std::memcmp(decoded.data(), data, size) != 0))
        std::abort();
    return 0;
}
