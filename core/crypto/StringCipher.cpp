/*
 * Seals a text under a pass phrase and opens it again, with the salt and iv travelling inside the
 * result. The pass phrase calls and the Keys calls share EncryptWith and DecryptWith and differ in
 * where the cipher comes from: a key derivation on each call, or the ciphers that a Kept holds.
 * Decryption has to read the salt out of the text before it can obtain a cipher at all.
 */
#include "core/crypto/StringCipher.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/crypto/Base64.h"
#include "core/crypto/Rijndael256.h"
#include "core/crypto/TextEncoding.h"

using Moorfield::Core::Base64;
using Moorfield::Core::Bytes;
using Moorfield::Core::Crypto;
using Moorfield::Core::CryptographicException;
using Moorfield::Core::Rijndael256;

namespace {

// 256 / 8 = 32. The one constant serves as key, salt and iv length, and the offsets in DecryptWith
// rely on the last two being equal.
constexpr size_t kBytes = StringCipher::Keysize / 8;

Rijndael256 MakeCipher(std::string_view passPhrase, std::span<const uint8_t> salt) {
    const Bytes key =
        Crypto::Pbkdf2HmacSha1(Crypto::AsBytes(passPhrase), salt, StringCipher::DerivationIterations, kBytes);
    return Rijndael256(key);
}

std::string EncryptWith(const Rijndael256& cipher, std::string_view plainText, std::span<const uint8_t> salt,
                        std::span<const uint8_t> iv) {
    const Bytes encrypted = cipher.EncryptCbc(iv, Crypto::AsBytes(plainText));
    // Salt and iv go in front unencrypted, since DecryptWith needs both before it can decrypt. An
    // empty text still pads to one block: 32 + 32 + 32 = 96 bytes, or 128 Base64 characters.
    Bytes all(salt.begin(), salt.end());
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), encrypted.begin(), encrypted.end());
    return Base64::Encode(all);
}

// `cipherFor` gives the cipher of the text's salt.
template <class CipherFor>
std::string DecryptWith(std::string_view cipherText, CipherFor&& cipherFor) {
    const Bytes all = Base64::Decode(cipherText);
    // The subspans below are valid only from 64 bytes up. Exactly 64 leaves an empty cipher part,
    // which DecryptCbc has to judge.
    if (all.size() < 2 * kBytes)
        throw CryptographicException("The cipher text is too short to hold its salt and iv");
    const std::span<const uint8_t> bytes(all);
    // cipherFor may return a temporary or a reference; a temporary lives until the end of this
    // statement, long enough for DecryptCbc.
    const Bytes plain = cipherFor(bytes.subspan(0, kBytes))
                            .DecryptCbc(bytes.subspan(kBytes, kBytes), bytes.subspan(2 * kBytes));
    return Moorfield::Core::TextEncoding::SanitizeUtf8(
        std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

}  // namespace

// The holder's own salt and cipher, and the ciphers of the salts it last
// decrypted with, the most recent first.
struct StringCipher::Keys::Kept {
    std::string passPhrase;
    size_t capacity;
    Bytes salt;
    Rijndael256 own;
    std::vector<std::pair<Bytes, Rijndael256>> recent;

    // Members initialise in declaration order, so salt must stay declared before own, which is
    // derived from it. A capacity of 0 is raised to 1, or For would call pop_back on an empty
    // vector.
    Kept(std::string_view pass, size_t kept)
        : passPhrase(pass),
          capacity(std::max<size_t>(kept, 1)),
          salt(Generate256BitsOfRandomEntropy()),
          own(MakeCipher(pass, salt)) {}

    // The reference stays good only until the next call, which may reorder or replace entries.
    // With capacity 2 and recent holding A, B: asking for B gives B, A; asking for C then drops A
    // and gives C, B.
    const Rijndael256& For(std::span<const uint8_t> textSalt) {
        if (std::ranges::equal(textSalt, salt))
            return own;
        for (size_t i = 0; i < recent.size(); ++i)
            if (std::ranges::equal(textSalt, recent[i].first)) {
                std::rotate(recent.begin(), recent.begin() + std::ptrdiff_t(i),
                            recent.begin() + std::ptrdiff_t(i) + 1);
                return recent.front().second;
            }
        // Derived before anything is evicted, so a failure here leaves the kept entries as they
        // were.
        Rijndael256 derived = MakeCipher(passPhrase, textSalt);
        if (recent.size() == capacity)
            recent.pop_back();
        recent.emplace(recent.begin(), Bytes(textSalt.begin(), textSalt.end()), std::move(derived));
        return recent.front().second;
    }
};

StringCipher::Keys::Keys(std::string_view passPhrase, size_t kept)
    : kept_(std::make_unique<Kept>(passPhrase, kept)) {}

// Defined here because unique_ptr needs the complete Kept to delete it, and the header only
// declares that type.
StringCipher::Keys::~Keys() = default;

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    const Bytes salt = Generate256BitsOfRandomEntropy();
    const Bytes iv = Generate256BitsOfRandomEntropy();
    return Encrypt(plainText, passPhrase, salt, iv);
}

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase,
                                  std::span<const uint8_t> salt, std::span<const uint8_t> iv) {
    if (salt.size() != kBytes)
        throw CryptographicException("The salt must be 32 bytes");
    return EncryptWith(MakeCipher(passPhrase, salt), plainText, salt, iv);
}

std::string StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
    return DecryptWith(cipherText,
                       [&](std::span<const uint8_t> salt) { return MakeCipher(passPhrase, salt); });
}

// The salt repeats between calls, so the fresh iv is what makes two encryptions of the same text
// differ. Decrypting the result with the same Keys finds own and derives nothing.
std::string StringCipher::Encrypt(std::string_view plainText, Keys& keys) {
    const Bytes iv = Generate256BitsOfRandomEntropy();
    return EncryptWith(keys.kept_->own, plainText, keys.kept_->salt, iv);
}

std::string StringCipher::Decrypt(std::string_view cipherText, Keys& keys) {
    return DecryptWith(cipherText, [&](std::span<const uint8_t> salt) -> const Rijndael256& {
        return keys.kept_->For(salt);
    });
}

Bytes StringCipher::Generate256BitsOfRandomEntropy() {
    return Crypto::RandomBytes(kBytes);
}
