// The backend server's reading of a store receipt. Any bytes must be either
// refused with a reason or read as a purchase, never crash or hang; a receipt
// that reads carries every id and a purchase time that is not negative, and
// base64 that decodes encodes back to exactly the text it came from. The key
// is a fixed test key, so seeds signed with it reach past the signature.

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "apps/backend/Receipts.h"

namespace {

// The public half of the fixed Ed25519 test key whose private half is the 32 bytes 0x01..0x20.
std::shared_ptr<const Backend::Receipts::StoreKey> TestKey() {
    unsigned char seed[32];
    for (int i = 0; i < 32; ++i)
        seed[i] = static_cast<unsigned char>(i + 1);
    EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed, sizeof seed);
    BIO* bio = BIO_new(BIO_s_mem());
    if (!key || !bio || PEM_write_bio_PUBKEY(bio, key) != 1)
        std::abort();
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    const std::string pem(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    EVP_PKEY_free(key);
    std::string problem;
    auto storeKey = Backend::Receipts::StoreKey::FromPem(pem, problem);
    if (!storeKey)
        std::abort();
    return storeKey;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto key = TestKey();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto reading = Backend::Receipts::Read(text, *key);
    if (reading.purchase.has_value() == !reading.refusal.empty())
        std::abort();
    if (reading.purchase) {
        const auto& purchase = *reading.purchase;
        if (text.size() > Backend::Receipts::kMaxReceiptBytes || purchase.orderId.empty() ||
            purchase.productId.empty() || purchase.purchaseToken.empty() || purchase.store.empty() ||
            purchase.storeTransactionId.empty() || purchase.purchaseTimeMilliseconds < 0 ||
            (purchase.subscription && purchase.subscription->expiryTimeMilliseconds < 0))
            std::abort();
    }
    if (const auto bytes = Backend::Receipts::DecodeBase64(text)) {
        if (Backend::Receipts::EncodeBase64(*bytes) != text)
            std::abort();
    }
    if (Backend::Receipts::DecodeBase64(Backend::Receipts::EncodeBase64(text)) != text)
        std::abort();
    return 0;
}
