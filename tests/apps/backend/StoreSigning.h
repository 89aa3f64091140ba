#pragma once
// The app store's side of a receipt, for tests and the store stand-in: an
// Ed25519 key pair, its public half as the PEM the server's --store-key-file
// reads, and receipts in the form apps/backend/Receipts.h reads, signed with it.
// Receipt(...) builds a well-formed one; the helpers (SignedText, Signature,
// PayloadText, ReceiptText) let a test break exactly one level.

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/backend/Receipts.h"

namespace BackendServerTesting {

// What the store writes into the signed "json" text.
struct StorePurchase {
    std::string orderId = "MF.1111-2222-3333-44444";
    std::string productId = "zoltcoins_pack_1";
    std::int64_t purchaseTime = 1767225600000;  // Unix milliseconds
    std::string purchaseToken = "token-of-the-purchase";
    std::string store = "TestStore";
    std::string storeTransactionId = "store-transaction-1";
    // A subscription's receipt states the end of its current period (Unix ms) and its renewal.
    std::optional<std::int64_t> expiryTime;
    bool autoRenewing = true;
};

class StoreSigner {
public:
    StoreSigner() {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
            EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
        EVP_PKEY* key = nullptr;
        if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &key) != 1)
            throw std::runtime_error("no Ed25519 key pair");
        key_.reset(key);
    }

    // The public half as PEM ("-----BEGIN PUBLIC KEY-----").
    std::string PublicPem() const {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        if (!bio || PEM_write_bio_PUBKEY(bio.get(), key_.get()) != 1)
            throw std::runtime_error("the public key does not write");
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio.get(), &data);
        return std::string(data, static_cast<std::size_t>(length));
    }
    // The public half as the server reads it.
    std::shared_ptr<const Backend::Receipts::StoreKey> PublicKey() const {
        std::string problem;
        auto key = Backend::Receipts::StoreKey::FromPem(PublicPem(), problem);
        if (!key)
            throw std::runtime_error(problem);
        return key;
    }

    // The raw 64-byte signature of the text's bytes.
    std::string Signature(const std::string& text) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        std::string signature(64, '\0');
        std::size_t length = signature.size();
        if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
            EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                           reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1)
            throw std::runtime_error("the text does not sign");
        signature.resize(length);
        return signature;
    }

    // A whole receipt of the purchase, signed with this key.
    std::string Receipt(const StorePurchase& purchase) const {
        const std::string signedText = SignedText(purchase);
        return ReceiptText(purchase,
                           PayloadText(signedText, Backend::Receipts::EncodeBase64(Signature(signedText))));
    }

    static std::string SignedText(const StorePurchase& purchase) {
        nlohmann::json text{{"orderId", purchase.orderId},
                            {"packageName", "com.moorfield.game"},
                            {"productId", purchase.productId},
                            {"purchaseTime", purchase.purchaseTime},
                            {"purchaseState", 0},
                            {"purchaseToken", purchase.purchaseToken}};
        if (purchase.expiryTime) {
            text["productType"] = "subscription";
            text["expiryTime"] = *purchase.expiryTime;
            text["autoRenewing"] = purchase.autoRenewing;
            text["freeTrial"] = false;
            text["periodSeconds"] = 604800;
        }
        return text.dump();
    }
    static std::string PayloadText(const std::string& signedText, const std::string& signatureBase64) {
        return nlohmann::json{{"json", signedText}, {"signature", signatureBase64}}.dump();
    }
    static std::string ReceiptText(const StorePurchase& purchase, const std::string& payloadText) {
        return nlohmann::json{{"Store", purchase.store},
                              {"TransactionID", purchase.storeTransactionId},
                              {"Payload", payloadText}}
            .dump();
    }

private:
    struct Free {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    std::unique_ptr<EVP_PKEY, Free> key_;
};

}  // namespace BackendServerTesting
