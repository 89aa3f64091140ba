/*
 * Turns bytes into Base64 text and back, through two constant tables that mirror each other: the
 * alphabet maps six bits to a character, and a reverse table built from it at compile time maps a
 * character to six bits. Encoding works on groups of three bytes. Decoding feeds characters
 * through a small bit buffer and throws through one helper on malformed text.
 */
#include "core/crypto/Base64.h"

#include <array>

#include "engine/Format.h"

namespace Moorfield::Core {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> table{};
    // Characters outside the alphabet keep -1, which no valid value (0 to 63) can equal.
    for (auto& v : table)
        v = -1;
    for (int i = 0; i < 64; ++i)
        table[uint8_t(kAlphabet[i])] = int8_t(i);
    return table;
}
constexpr std::array<int8_t, 256> kReverse = MakeReverse();

[[noreturn]] void Invalid(const char* why) {
    throw Engine::FormatException(std::string("The input is not a valid Base64 string: ") + why);
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest == 1) {
        // The missing low bytes count as zero: the single byte 0x4D gives 19 and 16, hence "TQ==".
        const uint32_t v = uint32_t(bytes[i]) << 16;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += "==";
    } else if (rest == 2) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += '=';
    }
    return out;
}

Bytes Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        Invalid("its length is not a multiple of four");
    size_t padding = 0;
    // Reading the second last character is in range, since a non-empty text here has at least
    // four.
    if (!text.empty() && text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;

    Bytes out;
    out.reserve(text.size() / 4 * 3);
    const size_t dataChars = text.size() - padding;
    uint32_t buffer = 0;
    int bits = 0;
    for (size_t i = 0; i < dataChars; ++i) {
        const int8_t v = kReverse[uint8_t(text[i])];
        if (v < 0)
            Invalid(text[i] == '=' ? "padding inside the text" : "a character outside the alphabet");
        buffer = buffer << 6 | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(buffer >> bits));
            // Bits already written out are cleared, so what remains at the end is just the unused
            // tail. "TQ==" leaves 0000 and passes; "TR==" leaves 0001 and is refused.
            buffer &= (1u << bits) - 1;
        }
    }
    if (buffer != 0)
        Invalid("non-zero bits after the last byte");
    return out;
}

}  // namespace Moorfield::Core
