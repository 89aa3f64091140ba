// Our Rijndael-256 against libmcrypt's "rijndael-256", an independent
// implementation, over random keys, ivs and texts; and the padding rules.
#include <gtest/gtest.h>
#include <mcrypt.h>

#include <memory>
#include <random>

#include "core/crypto/Crypto.h"
#include "core/crypto/Rijndael256.h"

namespace rijndael_test {

using Moorfield::Core::Bytes;
using Moorfield::Core::CryptographicException;
using Moorfield::Core::Rijndael256;

namespace {

// Lets unique_ptr close the module on every way out of McryptCbc, the throws included.
struct McryptCloser {
    void operator()(CRYPT_STREAM* td) const { mcrypt_module_close(td); }
};

// Encrypts whole blocks with libmcrypt in CBC mode (no padding of its own).
Bytes McryptCbc(const Bytes& key, const Bytes& iv, Bytes data, bool encrypt) {
    std::unique_ptr<CRYPT_STREAM, McryptCloser> td(
        mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr));
    if (td.get() == MCRYPT_FAILED)
        throw std::runtime_error("libmcrypt has no rijndael-256");
    // The library takes non-const pointers, so it gets copies of the key and iv.
    Bytes k = key, v = iv;
    if (mcrypt_generic_init(td.get(), k.data(), int(k.size()), v.data()) < 0)
        throw std::runtime_error("mcrypt_generic_init failed");
    // Both calls work in place, so data holds the result afterwards; its size must be a multiple
    // of the 32-byte block.
    const int rc = encrypt ? mcrypt_generic(td.get(), data.data(), int(data.size()))
                           : mdecrypt_generic(td.get(), data.data(), int(data.size()));
    mcrypt_generic_deinit(td.get());
    if (rc != 0)
        throw std::runtime_error("libmcrypt failed");
    return data;
}

Bytes RandomBytes(std::mt19937& rng, size_t n) {
    Bytes b(n);
    for (auto& x : b)
        x = uint8_t(rng());
    return b;
}

// Adds 1 to 32 bytes, each holding the count: 40 bytes get 24 of value 24. A text that already
// fills its blocks gets a whole extra one, so the last byte always tells how much to remove.
Bytes Pad(Bytes data) {
    const size_t padding = 32 - data.size() % 32;
    data.insert(data.end(), padding, uint8_t(padding));
    return data;
}

}  // namespace

// Each round checks three ways: our cipher text equals the library's, the library decrypts ours to
// the padded text, and we get the plain text back. Texts of 0 to 199 bytes give one to seven
// blocks, and the fixed seed makes a failing round repeatable.
TEST(Rijndael256Test, AgreesWithLibmcryptOnRandomKeysIvsAndTexts) {
    std::mt19937 rng(20260105);
    for (int round = 0; round < 300; ++round) {
        const Bytes key = RandomBytes(rng, 32);
        const Bytes iv = RandomBytes(rng, 32);
        const Bytes plain = RandomBytes(rng, rng() % 200);
        const Rijndael256 cipher(key);
        const Bytes ours = cipher.EncryptCbc(iv, plain);
        ASSERT_EQ(ours, McryptCbc(key, iv, Pad(plain), true)) << "round " << round;
        ASSERT_EQ(McryptCbc(key, iv, ours, false), Pad(plain)) << "round " << round;
        ASSERT_EQ(cipher.DecryptCbc(iv, ours), plain) << "round " << round;
    }
}

TEST(Rijndael256Test, SingleBlocksAgreeWithLibmcryptOnEdgeKeys) {
    const Bytes zero(32, 0x00), ones(32, 0xff);
    Bytes counting(32);
    for (int i = 0; i < 32; ++i)
        counting[i] = uint8_t(i);
    for (const Bytes& key : {zero, ones, counting}) {
        for (const Bytes& block : {zero, ones, counting}) {
            const Rijndael256 cipher(key);
            Bytes out(32), back(32);
            cipher.EncryptBlock(block.data(), out.data());
            // With an all-zero iv, CBC on one block is the bare block cipher, since the xor
            // changes nothing.
            EXPECT_EQ(out, McryptCbc(key, zero, block, true));
            cipher.DecryptBlock(out.data(), back.data());
            EXPECT_EQ(back, block);
        }
    }
}

TEST(Rijndael256Test, RejectsBadSizesAndBadPadding) {
    EXPECT_THROW(Rijndael256(Bytes(16)), CryptographicException);
    const Bytes key(32, 7), iv(32, 9);
    const Rijndael256 cipher(key);
    EXPECT_THROW(cipher.EncryptCbc(Bytes(16), Bytes{}), CryptographicException);
    // Even an empty text encrypts to one block of padding, so empty cipher text is invalid, as is
    // 48 bytes, a block and a half.
    EXPECT_THROW(cipher.DecryptCbc(iv, Bytes{}), CryptographicException);
    EXPECT_THROW(cipher.DecryptCbc(iv, Bytes(48)), CryptographicException);

    // Blocks whose plain text ends in each kind of bad padding.
    const auto encryptRaw = [&](Bytes block) { return McryptCbc(key, iv, std::move(block), true); };
    // The three blocks fail for different reasons: a count of 0, a count of 33 that exceeds the
    // block, and a count of 3 where the third byte from the end is 2. They are encrypted through
    // libmcrypt because EncryptCbc would add valid padding of its own.
    Bytes zeroPad(32, 'a');
    zeroPad[31] = 0;
    Bytes tooLong(32, 'a');
    tooLong[31] = 33;
    Bytes mixed(32, 'a');
    mixed[31] = 3, mixed[30] = 3, mixed[29] = 2;
    for (const Bytes& block : {zeroPad, tooLong, mixed})
        EXPECT_THROW(cipher.DecryptCbc(iv, encryptRaw(block)), CryptographicException);
    // A whole block of padding is valid and gives nothing.
    EXPECT_TRUE(cipher.DecryptCbc(iv, encryptRaw(Bytes(32, 32))).empty());
}

}  // namespace rijndael_test
