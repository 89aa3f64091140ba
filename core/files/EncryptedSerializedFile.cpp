/*
 * Signs the cipher text of an encrypted file; saving stores the result as the signature, and
 * loading computes it again to compare.
 */
#include "core/files/EncryptedSerializedFile.h"

#include "core/crypto/Base64.h"
#include "core/crypto/TextEncoding.h"

namespace Moorfield::Core {

std::string ComputeEnvelopeHash(std::string_view value, std::string_view key) {
    if (value.empty())
        throw CryptographicException("Value to be hashed is null or empty");
    // Checked second, so when both arguments are empty the error names the value.
    if (key.empty())
        throw CryptographicException("Hash secret key is null or empty");
    const std::string asciiKey = TextEncoding::ToAscii(key);
    const std::string asciiValue = TextEncoding::ToAscii(value);
    return Base64::Encode(Crypto::HmacSha1(Crypto::AsBytes(asciiKey), Crypto::AsBytes(asciiValue)));
}

}  // namespace Moorfield::Core
