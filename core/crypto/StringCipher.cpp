#include "core/crypto/StringCipher.h"

#include "core/crypto/Base64.h"
#include "core/crypto/Rijndael256.h"
#include "core/crypto/TextEncoding.h"

using Moorfield::Core::Base64;
using Moorfield::Core::Bytes;
using Moorfield::Core::Crypto;
using Moorfield::Core::CryptographicException;
using Moorfield::Core::Rijndael256;

namespace {

constexpr size_t kBytes = StringCipher::Keysize / 8;

Rijndael256 MakeCipher(std::string_view passPhrase, std::span<const uint8_t> salt) {
    const Bytes key =
        Crypto::Pbkdf2HmacSha1(Crypto::AsBytes(passPhrase), salt, StringCipher::DerivationIterations, kBytes);
    return Rijndael256(key);
}

}  // namespace

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase) {
    const Bytes salt = Generate256BitsOfRandomEntropy();
    const Bytes iv = Generate256BitsOfRandomEntropy();
    return Encrypt(plainText, passPhrase, salt, iv);
}

std::string StringCipher::Encrypt(std::string_view plainText, std::string_view passPhrase,
                                  std::span<const uint8_t> salt, std::span<const uint8_t> iv) {
    if (salt.size() != kBytes)
        throw CryptographicException("The salt must be 32 bytes");
    const Bytes cipher = MakeCipher(passPhrase, salt).EncryptCbc(iv, Crypto::AsBytes(plainText));
    Bytes all(salt.begin(), salt.end());
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), cipher.begin(), cipher.end());
    return Base64::Encode(all);
}

std::string StringCipher::Decrypt(std::string_view cipherText, std::string_view passPhrase) {
    const Bytes all = Base64::Decode(cipherText);
    if (all.size() < 2 * kBytes)
        throw CryptographicException("The cipher text is too short to hold its salt and iv");
    const std::span<const uint8_t> bytes(all);
    const Bytes plain = MakeCipher(passPhrase, bytes.subspan(0, kBytes))
                            .DecryptCbc(bytes.subspan(kBytes, kBytes), bytes.subspan(2 * kBytes));
    return Moorfield::Core::TextEncoding::SanitizeUtf8(
        std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

Bytes StringCipher::Generate256BitsOfRandomEntropy() {
    return Crypto::RandomBytes(kBytes);
}
