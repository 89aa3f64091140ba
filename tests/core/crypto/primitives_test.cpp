/*
 * Checks the hashing, key derivation, hex, Base64 and text encoding helpers against published
 * vectors and hand-made edge cases. Digests are compared as lower-case hex, which keeps a failure
 * readable. HmacSha1Stream is checked against the one-shot Crypto::HmacSha1, which itself is
 * checked against fixed vectors, so a fault in the one-shot function can show up in both tests.
 * The decoding tests care as much about what is refused or replaced as about what is accepted.
 */
#include <gtest/gtest.h>

#include "core/crypto/Base64.h"
#include "core/crypto/Crypto.h"
#include "core/crypto/HmacSha1Stream.h"
#include "core/crypto/TextEncoding.h"
#include "engine/Format.h"

namespace primitives_test {

using namespace Moorfield::Core;

namespace {
std::string Hex(const Bytes& b) {
    return Crypto::ToHex(b);
}
}  // namespace

TEST(CryptoTest, Md5MatchesThePublishedDigests) {
    EXPECT_EQ(Hex(Crypto::Md5(Crypto::AsBytes(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hex(Crypto::Md5(Crypto::AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Hex(Crypto::Md5(Crypto::AsBytes("message digest"))), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(CryptoTest, HmacSha1MatchesTheRfc2202Cases) {
    EXPECT_EQ(Hex(Crypto::HmacSha1(Crypto::AsBytes("Jefe"), Crypto::AsBytes("what do ya want for nothing?"))),
              "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    // Parentheses matter here: they give 20 bytes of 0x0b, where braces would give a vector of two
    // bytes.
    const Bytes key(20, 0x0b);
    EXPECT_EQ(Hex(Crypto::HmacSha1(key, Crypto::AsBytes("Hi There"))),
              "b617318655057264e28bc0b6fb378c8ef146be00");
    // A key longer than the block is hashed first.
    const Bytes longKey(80, 0xaa);
    EXPECT_EQ(Hex(Crypto::HmacSha1(
                  longKey, Crypto::AsBytes("Test Using Larger Than Block-Size Key - Hash Key First"))),
              "aa4ae5e15272d00e95705637ce8a3b55ed402112");
}

// One stream signs message after message with its key; a message given up
// midway leaves nothing in the next.
TEST(CryptoTest, ARestartedStreamMacsEachMessageOnItsOwn) {
    const Bytes longKey(80, 0xaa);
    // The keys cover three lengths: shorter than SHA-1's 64-byte block, longer than it, and empty.
    for (const Bytes& key : {Bytes{'J', 'e', 'f', 'e'}, longKey, Bytes()}) {
        HmacSha1Stream stream(key);
        // The empty message makes both updates empty, and the 200-character one gives halves of
        // 100 bytes that each run past a block. The first text returns at the end to show that the
        // long message left nothing behind.
        const std::vector<std::string> messages = {"what do ya want for nothing?", "", std::string(200, 'm'),
                                                   "what do ya want for nothing?"};
        for (const std::string& message : messages) {
            stream.Restart();
            const size_t half = message.size() / 2;
            stream.Update(Crypto::AsBytes(std::string_view(message).substr(0, half)));
            stream.Update(Crypto::AsBytes(std::string_view(message).substr(half)));
            EXPECT_EQ(Hex(stream.Final()), Hex(Crypto::HmacSha1(key, Crypto::AsBytes(message)))) << message;
        }
        // No Final comes between the two restarts, so the result must be the MAC of an empty
        // message.
        stream.Restart();
        stream.Update(Crypto::AsBytes("abandoned"));
        stream.Restart();
        EXPECT_EQ(Hex(stream.Final()), Hex(Crypto::HmacSha1(key, {})));
    }
}

// A length of 25 exceeds the 20 bytes of one SHA-1 output, so the last case needs a second derived
// block, of which 5 bytes are used.
TEST(CryptoTest, Pbkdf2HmacSha1MatchesTheRfc6070Cases) {
    const struct {
        const char* password;
        const char* salt;
        int iterations;
        size_t length;
        const char* key;
    } cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hex(Crypto::Pbkdf2HmacSha1(Crypto::AsBytes(c.password), Crypto::AsBytes(c.salt),
                                             c.iterations, c.length)),
                  c.key)
            << c.password << " " << c.iterations;
}

TEST(CryptoTest, RandomBytesDifferBetweenCalls) {
    const Bytes a = Crypto::RandomBytes(32);
    const Bytes b = Crypto::RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 32 random bytes are too unlikely to happen by chance, so a failure points
    // to a generator that repeats itself.
    EXPECT_NE(a, b);
}

// Digits of either case are read; a character outside the hex digits and an odd number of digits
// are both refused.
TEST(CryptoTest, HexRoundTripsAndRejectsNonDigits) {
    EXPECT_EQ(Crypto::FromHex("00ffA0"), (Bytes{0x00, 0xff, 0xa0}));
    EXPECT_THROW(Crypto::FromHex("0g"), std::invalid_argument);
    EXPECT_THROW(Crypto::FromHex("abc"), std::invalid_argument);
}

// The lengths run through all remainders modulo 3: one byte left over gives two padding
// characters, two give one, and none gives no padding.
TEST(Base64Test, EncodesAndDecodesTheRfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(Crypto::AsBytes(plain)), encoded);
        const Bytes decoded = Base64::Decode(encoded);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), plain);
    }
    const Bytes all = [] {
        Bytes b;
        for (int i = 0; i < 256; ++i)
            b.push_back(uint8_t(i));
        return b;
    }();
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
    // The 16 bits split into 62, 63 and, with two zero bits added, 60, which are the characters +,
    // / and 8. This reaches both non-alphanumeric characters of the standard alphabet.
    EXPECT_EQ(Base64::Encode(Bytes{0xfb, 0xff}), "+/8=");
}

// In Zh== the h is 33, binary 100001, and its low four bits belong to no byte. Ignoring them would
// decode it to the same f as Zg==, so refusing them keeps one text for each byte sequence.
TEST(Base64Test, RejectsEverythingButTheCanonicalForm) {
    const char* bad[] = {
        "Zg",        // not whole groups
        "Zg=",       // short padding
        "Zg===",     // too much padding
        "====",      // padding only
        "Z===",      // three padding characters
        "Zm=v",      // padding inside
        "Zg==Zg==",  // padding before more data
        "Zm9v\n",    // white space
        " Zm9v",     // white space
        "Zm9-",      // URL-safe alphabet
        "Zh==",      // non-zero unused bits
        "Zm9=",      // non-zero unused bits
    };
    for (const char* text : bad)
        EXPECT_THROW(Base64::Decode(text), Engine::FormatException) << text;
}

TEST(TextEncodingTest, SanitizeReplacesIllFormedSequences) {
    EXPECT_EQ(TextEncoding::SanitizeUtf8("h\xC3\xA9llo"), "h\xC3\xA9llo");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(TextEncoding::SanitizeUtf8("a\xFF"
                                         "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(TextEncoding::SanitizeUtf8("\xC3"), "\xEF\xBF\xBD");
    // The whole two-byte sequence becomes a single U+FFFD, as do the three surrogate bytes below,
    // not one for each byte.
    EXPECT_EQ(TextEncoding::SanitizeUtf8("\xC0\xAF"), "\xEF\xBF\xBD");      // overlong
    EXPECT_EQ(TextEncoding::SanitizeUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD");  // surrogate
}

// The count goes by UTF-16 units, not bytes or characters: the two-byte letter is one unit and
// gives one question mark, the emoji is a surrogate pair and gives two.
TEST(TextEncodingTest, AsciiReplacesEachUtf16UnitOutsideAscii) {
    EXPECT_EQ(TextEncoding::ToAscii("key"), "key");
    EXPECT_EQ(TextEncoding::ToAscii("k\xC3\xA9y"), "k?y");
    EXPECT_EQ(TextEncoding::ToAscii("\xF0\x9F\x98\x80"), "??");
}

TEST(TextEncodingTest, ByteOrderMarksPickTheEncoding) {
    EXPECT_EQ(TextEncoding::DecodeWithByteOrderMark("\xEF\xBB\xBF"
                                                    "a,b"),
              "a,b");
    // The explicit length is needed because the text holds zero bytes, where a plain C string
    // would end.
    EXPECT_EQ(TextEncoding::DecodeWithByteOrderMark(std::string("\xFF\xFE"
                                                                "a\0\xE9\0",
                                                                6)),
              "a\xC3\xA9");
    // The big-endian pair D83D DE00 must be joined into U+1F600 before it is written as four UTF-8
    // bytes.
    EXPECT_EQ(TextEncoding::DecodeWithByteOrderMark(std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00", 8)),
              "a\xF0\x9F\x98\x80");
    // The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the longer one has to be
    // tried first.
    EXPECT_EQ(TextEncoding::DecodeWithByteOrderMark(std::string("\xFF\xFE\0\0a\0\0\0", 8)), "a");
    EXPECT_EQ(TextEncoding::DecodeWithByteOrderMark("plain"), "plain");
}

}  // namespace primitives_test
