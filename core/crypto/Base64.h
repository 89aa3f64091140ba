#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
//
// Decoding is strict: the text must be whole groups of four characters of the
// alphabet, padding only at the end, and the unused bits of the last group must
// be zero. Anything else (white space included) raises Engine::FormatException,
// so every decoded text has exactly one encoding.
//
// Threading: any thread.

#include <span>
#include <string>
#include <string_view>

#include "core/crypto/Crypto.h"

namespace Moorfield::Core {

class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    static Bytes Decode(std::string_view text);
};

}  // namespace Moorfield::Core
