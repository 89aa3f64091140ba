#pragma once
// Rijndael with a 256-bit block and a 256-bit key (Nb = 8, Nk = 8, 14 rounds),
// written from the published algorithm (Daemen and Rijmen, "AES Proposal:
// Rijndael"). This is not AES: AES fixes the block at 128 bits, and no library
// we build with offers the 256-bit block. On top of the block cipher: cipher-
// block chaining with PKCS #7 padding to the 32-byte block.
//
// Threading: any thread; an instance is immutable after construction.

#include <array>
#include <cstdint>
#include <span>

#include "core/crypto/Crypto.h"

namespace Moorfield::Core {

class Rijndael256 {
public:
    static constexpr size_t kBlockSize = 32;
    static constexpr size_t kKeySize = 32;
    using Block = std::array<uint8_t, kBlockSize>;

    // Throws CryptographicException unless the key is 32 bytes.
    explicit Rijndael256(std::span<const uint8_t> key);

    void EncryptBlock(const uint8_t* in, uint8_t* out) const;
    void DecryptBlock(const uint8_t* in, uint8_t* out) const;

    // CBC over the PKCS #7-padded plain text; the result is a whole number of
    // blocks, at least one. The iv must be 32 bytes.
    Bytes EncryptCbc(std::span<const uint8_t> iv, std::span<const uint8_t> plain) const;
    // Throws CryptographicException when the input is not a whole number of
    // blocks or the padding is not valid (the usual sign of a wrong key).
    Bytes DecryptCbc(std::span<const uint8_t> iv, std::span<const uint8_t> cipher) const;

private:
    static constexpr int kRounds = 14;
    static constexpr int kColumns = 8;
    // Round keys as bytes, one 32-byte block per round, in the state's byte order.
    std::array<Block, kRounds + 1> roundKeys_{};
};

}  // namespace Moorfield::Core
