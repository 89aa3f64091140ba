/*
 * Computes HMAC-SHA1 incrementally through OpenSSL's EVP_MAC interface. The constructor sets the
 * key and digest, updates feed the message, and the final call yields the MAC; a restart must come
 * before the next message.
 */
#include "core/crypto/HmacSha1Stream.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

namespace Moorfield::Core {

struct HmacSha1Stream::State {
    EVP_MAC* mac = nullptr;
    EVP_MAC_CTX* context = nullptr;
    // The constructor may throw with either pointer still null; both free functions accept null,
    // so a partly built state is released the same way.
    ~State() {
        EVP_MAC_CTX_free(context);
        EVP_MAC_free(mac);
    }
};

HmacSha1Stream::HmacSha1Stream(std::span<const uint8_t> key) : state_(std::make_unique<State>()) {
    state_->mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    state_->context = state_->mac ? EVP_MAC_CTX_new(state_->mac) : nullptr;
    // The parameter builder takes a non-const char pointer, hence the local array. The size 0
    // makes it measure the string itself.
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    // An empty key still needs a valid pointer.
    static const uint8_t kNoKey = 0;
    if (state_->context == nullptr ||
        EVP_MAC_init(state_->context, key.empty() ? &kNoKey : key.data(), key.size(), params) != 1)
        throw CryptographicException("HMAC-SHA1 failed to start");
}

// Defined here because unique_ptr needs the complete State to delete it.
HmacSha1Stream::~HmacSha1Stream() = default;

void HmacSha1Stream::Update(std::span<const uint8_t> piece) {
    // An empty piece adds nothing to the message, so the library call is skipped.
    if (!piece.empty() && EVP_MAC_update(state_->context, piece.data(), piece.size()) != 1)
        throw CryptographicException("HMAC-SHA1 failed");
}

void HmacSha1Stream::Restart() {
    // No key: the library starts again from the key it already holds.
    if (EVP_MAC_init(state_->context, nullptr, 0, nullptr) != 1)
        throw CryptographicException("HMAC-SHA1 failed to restart");
}

Bytes HmacSha1Stream::Final() {
    Bytes mac(EVP_MAX_MD_SIZE);
    size_t length = 0;
    if (EVP_MAC_final(state_->context, mac.data(), &length, mac.size()) != 1)
        throw CryptographicException("HMAC-SHA1 failed");
    mac.resize(length);
    return mac;
}

}  // namespace Moorfield::Core
