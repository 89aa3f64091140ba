#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "core/crypto/Base64.h"
#include "core/crypto/Crypto.h"
#include "core/crypto/StringCipher.h"
#include "engine/Format.h"

namespace string_cipher_test {

using Moorfield::Core::Base64;
using Moorfield::Core::Bytes;
using Moorfield::Core::Crypto;
using Moorfield::Core::CryptographicException;

namespace {

nlohmann::json ReadVectors() {
    std::ifstream in(std::string(MOORFIELD_FIXTURES_DIR) + "/string-cipher-vectors.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

size_t CipherBlocks(const std::string& cipherText) {
    return (Base64::Decode(cipherText).size() - 64) / 32;
}

}  // namespace

TEST(StringCipherTest, ReproducesTheReferenceVectorsAndDecryptsThemBack) {
    const nlohmann::json vectors = ReadVectors();
    ASSERT_FALSE(vectors.empty());
    for (const auto& v : vectors) {
        const std::string plain = v["plain"];
        const std::string pass = v["passPhrase"];
        const std::string expected = v["cipherText"];
        EXPECT_EQ(StringCipher::Encrypt(plain, pass, Crypto::FromHex(v["salt"].get<std::string>()),
                                        Crypto::FromHex(v["iv"].get<std::string>())),
                  expected)
            << "plain: " << plain;
        EXPECT_EQ(StringCipher::Decrypt(expected, pass), plain);
    }
}

TEST(StringCipherTest, EmptyTextIsSaltIvAndOneBlockOfPadding) {
    const std::string cipher = StringCipher::Encrypt("", "pass");
    EXPECT_EQ(cipher.size(), 128u);
    EXPECT_EQ(Base64::Decode(cipher).size(), 96u);
    EXPECT_EQ(StringCipher::Decrypt(cipher, "pass"), "");
}

TEST(StringCipherTest, ABlockOfTextNeedsASecondBlockForItsPadding) {
    EXPECT_EQ(CipherBlocks(StringCipher::Encrypt(std::string(31, 'x'), "pass")), 1u);
    EXPECT_EQ(CipherBlocks(StringCipher::Encrypt(std::string(32, 'x'), "pass")), 2u);
    EXPECT_EQ(CipherBlocks(StringCipher::Encrypt(std::string(33, 'x'), "pass")), 2u);
}

TEST(StringCipherTest, EachEncryptionIsFreshAndBothDecrypt) {
    const std::string a = StringCipher::Encrypt("same text", "pass");
    const std::string b = StringCipher::Encrypt("same text", "pass");
    EXPECT_NE(a, b);
    EXPECT_EQ(StringCipher::Decrypt(a, "pass"), "same text");
    EXPECT_EQ(StringCipher::Decrypt(b, "pass"), "same text");
}

TEST(StringCipherTest, MultiByteTextAndPassPhraseRoundTrip) {
    const std::string text = "Caf\xC3\xA9 M\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x8E\xB2";
    const std::string pass = "cl\xC3\xA9";
    EXPECT_EQ(StringCipher::Decrypt(StringCipher::Encrypt(text, pass), pass), text);
}

TEST(StringCipherTest, AWrongPassPhraseFails) {
    // A wrong key passes the padding check about once in 256 tries (a last
    // byte of 1); fixed salt and iv keep this case deterministic.
    const Bytes salt(32, 0x11), iv(32, 0x22);
    const std::string cipher = StringCipher::Encrypt("{\"score\":12}", "right", salt, iv);
    EXPECT_THROW(StringCipher::Decrypt(cipher, "wrong"), CryptographicException);
}

TEST(StringCipherTest, DamagedInputRaisesFormatOrCryptographicErrors) {
    const std::string cipher = StringCipher::Encrypt("payload", "pass");
    EXPECT_THROW(StringCipher::Decrypt("not base64!", "pass"), Engine::FormatException);
    // Salt and iv but no cipher block.
    EXPECT_THROW(StringCipher::Decrypt(cipher.substr(0, 88), "pass"), CryptographicException);
    // Too short to hold the salt and iv.
    EXPECT_THROW(StringCipher::Decrypt("AAAA", "pass"), CryptographicException);
    // Salt, iv and a block and a half.
    const Bytes bytes = Base64::Decode(cipher);
    Bytes ragged = bytes;
    ragged.resize(64 + 16);
    EXPECT_THROW(StringCipher::Decrypt(Base64::Encode(ragged), "pass"), CryptographicException);
}

TEST(StringCipherTest, GarbageFromAForeignKeyStillComesBackAsValidUtf8) {
    // Find a pass phrase whose decryption passes the padding check, then make
    // sure the bytes it yields are handed back as well-formed UTF-8.
    const Bytes salt(32, 0x33), iv(32, 0x44);
    const std::string cipher = StringCipher::Encrypt(std::string(40, '\xFF'), "right", salt, iv);
    for (int i = 0; i < 2000; ++i) {
        std::string plain;
        try {
            plain = StringCipher::Decrypt(cipher, "wrong" + std::to_string(i));
        } catch (const CryptographicException&) {
            continue;
        }
        // Every byte sequence parses as UTF-8 through the sanitiser.
        EXPECT_NO_THROW((void)nlohmann::json(plain).dump());
        return;
    }
    GTEST_SKIP() << "no foreign key passed the padding check";
}

TEST(StringCipherTest, KeptKeysWriteAndReadTheTextsOfThePassPhrase) {
    StringCipher::Keys keys("pass", 2);
    // Kept keys read what the pass phrase wrote, also past the salts they keep.
    std::vector<std::string> written;
    for (int i = 0; i < 5; ++i)
        written.push_back(StringCipher::Encrypt("text " + std::to_string(i), "pass"));
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(StringCipher::Decrypt(written[size_t(i)], keys), "text " + std::to_string(i));
    // What they write the pass phrase reads: one salt, a fresh iv each time.
    const std::string a = StringCipher::Encrypt("same text", keys);
    const std::string b = StringCipher::Encrypt("same text", keys);
    EXPECT_NE(a, b);
    const Bytes aBytes = Base64::Decode(a), bBytes = Base64::Decode(b);
    ASSERT_EQ(aBytes.size(), bBytes.size());
    EXPECT_TRUE(std::equal(aBytes.begin(), aBytes.begin() + 32, bBytes.begin()));
    EXPECT_FALSE(std::equal(aBytes.begin() + 32, aBytes.begin() + 64, bBytes.begin() + 32));
    EXPECT_EQ(StringCipher::Decrypt(a, "pass"), "same text");
    EXPECT_EQ(StringCipher::Decrypt(b, keys), "same text");
    // Keys of another pass phrase read neither.
    StringCipher::Keys other("other");
    const Bytes salt(32, 0x11), iv(32, 0x22);
    EXPECT_THROW(StringCipher::Decrypt(StringCipher::Encrypt("{\"score\":12}", "pass", salt, iv), other),
                 CryptographicException);
    EXPECT_THROW(StringCipher::Decrypt("not base64!", keys), Engine::FormatException);
}

}  // namespace string_cipher_test
