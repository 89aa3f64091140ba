/*
 * Builds a 256-byte permutation from the key, then XORs each text byte with a byte drawn from the
 * changing permutation and writes hex. Each call starts afresh, so equal inputs give equal output.
 */
#include "promos/records/Rc4.h"

#include <array>
#include <cstdint>
#include <utility>

namespace RC4 {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

uint8_t Ascii(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 ? byte : static_cast<uint8_t>('?');
}

}  // namespace

std::string Encrypt(std::string_view key, std::string_view data) {
    // Without this return, the key schedule's i % key.size() would divide by zero.
    if (key.empty())
        return {};
    std::array<uint8_t, 256> state{};
    for (int i = 0; i < 256; ++i)
        state[i] = static_cast<uint8_t>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + Ascii(key[i % key.size()])) & 0xff;
        std::swap(state[i], state[j]);
    }
    std::string out;
    out.reserve(data.size() * 2);
    int i = 0, j = 0;
    for (const char c : data) {
        i = (i + 1) & 0xff;
        j = (j + state[i]) & 0xff;
        std::swap(state[i], state[j]);
        const uint8_t byte = Ascii(c) ^ state[(state[i] + state[j]) & 0xff];
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

}  // namespace RC4
