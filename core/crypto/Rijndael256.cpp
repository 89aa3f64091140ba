/*
 * Encrypts and decrypts with Rijndael on 32-byte blocks, in CBC mode with padding. AES fixes the
 * block at 16 bytes, so an AES routine cannot stand in for this code even with the same key size.
 * The lookup tables are computed at compile time from the field arithmetic. The constructor
 * expands the key into round keys, the block functions apply them forwards or backwards, and the
 * CBC functions chain blocks around those calls. After construction the round keys are only read.
 */
#include "core/crypto/Rijndael256.h"

#include <cstring>

namespace Moorfield::Core {

namespace {

// Arithmetic in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t XTime(uint8_t a) {
    // Multiplies by x: a bit shifted out of the top is folded back in as 0x1b, so 0x80 becomes
    // 0x1b while 0x40 becomes 0x80.
    return uint8_t(a << 1 ^ (a & 0x80 ? 0x1b : 0));
}

// Shift-and-add multiplication where addition is XOR: for each set bit of b, the matching doubling
// of a is added. Multiply(0x80, 3) is 0x80 ^ 0x1b = 0x9b.
constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b) {
        if (b & 1)
            product ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return product;
}

constexpr uint8_t Inverse(uint8_t a) {
    // Zero has no inverse; the S-box defines it as mapping to itself before the affine step.
    if (a == 0)
        return 0;
    // a^254 = a^-1 in a field of 256 elements.
    uint8_t result = 1;
    uint8_t base = a;
    // Square and multiply: 254 is 11111110 in binary, so the result gathers a^2, a^4 and so on up
    // to a^128, whose exponents add up to 254.
    for (int e = 254; e > 0; e >>= 1) {
        if (e & 1)
            result = Multiply(result, base);
        base = Multiply(base, base);
    }
    return result;
}

constexpr uint8_t RotateLeft(uint8_t v, int n) {
    return uint8_t(v << n | v >> (8 - n));
}

struct Boxes {
    std::array<uint8_t, 256> forward{};
    std::array<uint8_t, 256> inverse{};
};

// The S-box: the multiplicative inverse followed by the affine map
// b ^ rot(b,1) ^ rot(b,2) ^ rot(b,3) ^ rot(b,4) ^ 0x63.
constexpr Boxes MakeBoxes() {
    Boxes boxes;
    for (int i = 0; i < 256; ++i) {
        const uint8_t b = Inverse(uint8_t(i));
        const uint8_t s =
            uint8_t(b ^ RotateLeft(b, 1) ^ RotateLeft(b, 2) ^ RotateLeft(b, 3) ^ RotateLeft(b, 4) ^ 0x63);
        boxes.forward[i] = s;
        // The forward box is a permutation, so this fills each inverse slot exactly once: 0x53
        // maps to 0xed, and inverse[0xed] is 0x53.
        boxes.inverse[s] = uint8_t(i);
    }
    return boxes;
}

constexpr Boxes kBoxes = MakeBoxes();
// A broken table stops the build here. Input 0 checks the affine constant alone, 0x53 checks the
// inverse and rotations as well.
static_assert(kBoxes.forward[0x00] == 0x63 && kBoxes.forward[0x53] == 0xed,
              "S-box differs from the published one");

// Row r of the state moves left by these many columns for an 8-column block.
constexpr int kShift[4] = {0, 1, 3, 4};

// Where each byte of the shifted state comes from, both ways.
struct Shifts {
    std::array<uint8_t, 32> forward{};
    std::array<uint8_t, 32> inverse{};
};
constexpr Shifts MakeShifts() {
    Shifts shifts;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) {
            // For row 2, column 6, the source column is (6 + 3) % 8 = 1, so byte 26 comes from
            // byte 6. The inverse table sends it back: entry 6 is 26. Adding 8 there keeps the
            // remainder from going negative.
            shifts.forward[size_t(4 * c + r)] = uint8_t(4 * ((c + kShift[r]) % 8) + r);
            shifts.inverse[size_t(4 * c + r)] = uint8_t(4 * ((c - kShift[r] + 8) % 8) + r);
        }
    return shifts;
}
constexpr Shifts kShifts = MakeShifts();

// Products by the inverse mix's factors, 14, 11, 13 and 9, as tables: the
// decryption runs them for every byte of every round.
struct Products {
    std::array<uint8_t, 256> by14{}, by11{}, by13{}, by9{};
};
constexpr Products MakeProducts() {
    Products p;
    for (int i = 0; i < 256; ++i) {
        p.by14[size_t(i)] = Multiply(uint8_t(i), 14);
        p.by11[size_t(i)] = Multiply(uint8_t(i), 11);
        p.by13[size_t(i)] = Multiply(uint8_t(i), 13);
        p.by9[size_t(i)] = Multiply(uint8_t(i), 9);
    }
    return p;
}
constexpr Products kProducts = MakeProducts();

// The state is held as the input bytes: byte 4c + r is row r of column c.
using State = std::array<uint8_t, 32>;

void AddRoundKey(State& s, const Rijndael256::Block& k) {
    for (size_t i = 0; i < s.size(); ++i)
        s[i] ^= k[i];
}

void SubBytes(State& s, const std::array<uint8_t, 256>& box) {
    for (auto& b : s)
        b = box[b];
}

void ShiftRows(State& s, bool inverse) {
    // Reading from a copy is necessary, as writing in place would overwrite bytes that later
    // positions still need.
    const State copy = s;
    const std::array<uint8_t, 32>& from = inverse ? kShifts.inverse : kShifts.forward;
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = copy[from[i]];
}

// Multiplies each column by the matrix whose rows are rotations of 2, 3, 1, 1, with 3a written as
// XTime(a) ^ a. A column of four equal bytes comes out unchanged, which is handy when checking an
// edit.
void MixColumns(State& s) {
    for (int c = 0; c < 8; ++c) {
        uint8_t* col = &s[4 * c];
        const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = uint8_t(XTime(a0) ^ XTime(a1) ^ a1 ^ a2 ^ a3);
        col[1] = uint8_t(a0 ^ XTime(a1) ^ XTime(a2) ^ a2 ^ a3);
        col[2] = uint8_t(a0 ^ a1 ^ XTime(a2) ^ XTime(a3) ^ a3);
        col[3] = uint8_t(XTime(a0) ^ a0 ^ a1 ^ a2 ^ XTime(a3));
    }
}

void InvMixColumns(State& s) {
    for (int c = 0; c < 8; ++c) {
        uint8_t* col = &s[4 * c];
        // The four inputs are saved first because each output depends on all of them.
        const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        const Products& m = kProducts;
        col[0] = uint8_t(m.by14[a0] ^ m.by11[a1] ^ m.by13[a2] ^ m.by9[a3]);
        col[1] = uint8_t(m.by9[a0] ^ m.by14[a1] ^ m.by11[a2] ^ m.by13[a3]);
        col[2] = uint8_t(m.by13[a0] ^ m.by9[a1] ^ m.by14[a2] ^ m.by11[a3]);
        col[3] = uint8_t(m.by11[a0] ^ m.by13[a1] ^ m.by9[a2] ^ m.by14[a3]);
    }
}

void CheckSize(size_t size, size_t expected, const char* what) {
    if (size != expected)
        throw CryptographicException(std::string(what) + " must be " + std::to_string(expected) +
                                     " bytes, not " + std::to_string(size));
}

}  // namespace

// Throws CryptographicException unless the key has exactly kKeySize bytes. The first eight words
// are the key itself; each later word is the one eight places back XORed with the previous word,
// which is transformed first at every fourth position.
Rijndael256::Rijndael256(std::span<const uint8_t> key) {
    CheckSize(key.size(), kKeySize, "The key");
    // Key expansion for Nk = 8: Nb * (Nr + 1) = 120 words of 4 bytes.
    constexpr int kKeyWords = 8;
    constexpr int kTotalWords = kColumns * (kRounds + 1);
    std::array<std::array<uint8_t, 4>, kTotalWords> w{};
    for (int i = 0; i < kKeyWords; ++i)
        for (int j = 0; j < 4; ++j)
            w[i][j] = key[4 * i + j];
    uint8_t rcon = 1;
    for (int i = kKeyWords; i < kTotalWords; ++i) {
        std::array<uint8_t, 4> t = w[i - 1];
        if (i % kKeyWords == 0) {
            // At every eighth word the previous one is rotated left by a byte and substituted, and
            // the round constant goes into its first byte. That constant doubles in the field
            // after each use: 1, 2, 4, up to 0x80, then 0x1b.
            t = {uint8_t(kBoxes.forward[t[1]] ^ rcon), kBoxes.forward[t[2]], kBoxes.forward[t[3]],
                 kBoxes.forward[t[0]]};
            rcon = XTime(rcon);
        } else if (i % kKeyWords == 4) {
            // Midway between those, at words 12, 20 and so on, the bytes are substituted without
            // rotation or constant. Rijndael has this extra step only for keys longer than six
            // words.
            for (auto& b : t)
                b = kBoxes.forward[b];
        }
        for (int j = 0; j < 4; ++j)
            w[i][j] = uint8_t(w[i - kKeyWords][j] ^ t[j]);
    }
    // Regroups the words into one block per round, laid out like the state: round 1 starts at word
    // 8.
    for (int round = 0; round <= kRounds; ++round)
        for (int c = 0; c < kColumns; ++c)
            for (int j = 0; j < 4; ++j)
                roundKeys_[round][4 * c + j] = w[round * kColumns + c][j];
}

// Works on a local state and writes the output last, so in and out may be the same buffer;
// EncryptCbc relies on that.
void Rijndael256::EncryptBlock(const uint8_t* in, uint8_t* out) const {
    State s;
    std::memcpy(s.data(), in, kBlockSize);
    AddRoundKey(s, roundKeys_[0]);
    for (int round = 1; round < kRounds; ++round) {
        SubBytes(s, kBoxes.forward);
        ShiftRows(s, false);
        MixColumns(s);
        AddRoundKey(s, roundKeys_[round]);
    }
    // The last round leaves out MixColumns, which is why it stands outside the loop.
    SubBytes(s, kBoxes.forward);
    ShiftRows(s, false);
    AddRoundKey(s, roundKeys_[kRounds]);
    std::memcpy(out, s.data(), kBlockSize);
}

// Undoes EncryptBlock step by step, taking the round keys from last to first. Row shifting and
// byte substitution may run in either order, since substitution treats each byte alone, but the
// round key must come off before the columns are unmixed.
void Rijndael256::DecryptBlock(const uint8_t* in, uint8_t* out) const {
    State s;
    std::memcpy(s.data(), in, kBlockSize);
    AddRoundKey(s, roundKeys_[kRounds]);
    for (int round = kRounds - 1; round >= 1; --round) {
        ShiftRows(s, true);
        SubBytes(s, kBoxes.inverse);
        AddRoundKey(s, roundKeys_[round]);
        InvMixColumns(s);
    }
    ShiftRows(s, true);
    SubBytes(s, kBoxes.inverse);
    AddRoundKey(s, roundKeys_[0]);
    std::memcpy(out, s.data(), kBlockSize);
}

Bytes Rijndael256::EncryptCbc(std::span<const uint8_t> iv, std::span<const uint8_t> plain) const {
    CheckSize(iv.size(), kBlockSize, "The initialisation vector");
    // Padding is always added, from 1 to kBlockSize bytes, each holding the count. Five bytes gain
    // 27 bytes of value 27; a message that already fills its blocks, or an empty one, gains a
    // whole block.
    const size_t padding = kBlockSize - plain.size() % kBlockSize;
    Bytes data(plain.begin(), plain.end());
    data.insert(data.end(), padding, uint8_t(padding));

    // Holds what the next block is XORed with: the initialisation vector first, then the
    // ciphertext just produced. The vector is not part of the result, so the caller has to keep it
    // for decryption.
    Block chain;
    std::memcpy(chain.data(), iv.data(), kBlockSize);
    for (size_t offset = 0; offset < data.size(); offset += kBlockSize) {
        for (size_t i = 0; i < kBlockSize; ++i)
            data[offset + i] ^= chain[i];
        EncryptBlock(&data[offset], &data[offset]);
        std::memcpy(chain.data(), &data[offset], kBlockSize);
    }
    return data;
}

Bytes Rijndael256::DecryptCbc(std::span<const uint8_t> iv, std::span<const uint8_t> cipher) const {
    CheckSize(iv.size(), kBlockSize, "The initialisation vector");
    if (cipher.empty() || cipher.size() % kBlockSize != 0)
        throw CryptographicException("The input data is not a complete block.");
    Bytes plain(cipher.size());
    // Points into the vector and then into the ciphertext, which stays unmodified because the
    // plain text goes to its own buffer.
    const uint8_t* previous = iv.data();
    for (size_t offset = 0; offset < cipher.size(); offset += kBlockSize) {
        DecryptBlock(&cipher[offset], &plain[offset]);
        for (size_t i = 0; i < kBlockSize; ++i)
            plain[offset + i] ^= previous[i];
        previous = &cipher[offset];
    }
    const uint8_t padding = plain.back();
    // The range test comes first so that the loop cannot step before the start of the buffer. A
    // last byte of 3 requires the last three bytes to be 3, and those three are removed.
    bool valid = padding >= 1 && padding <= kBlockSize;
    for (size_t i = 0; valid && i < padding; ++i)
        valid = plain[plain.size() - 1 - i] == padding;
    if (!valid)
        throw CryptographicException("Padding is invalid and cannot be removed.");
    plain.erase(plain.end() - padding, plain.end());
    return plain;
}

}  // namespace Moorfield::Core
