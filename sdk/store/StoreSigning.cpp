/*
 * Loads or makes an Ed25519 key pair and builds receipts signed with it. LoadOrCreate returns
 * either a key whose handle is filled or null with the reason in problem, so Sign and PublicPem
 * use the handle without checking it; those two throw when OpenSSL fails. BuildReceipt writes the
 * purchase as JSON text, signs exactly that text and wraps it with its base64 signature in two
 * further layers of JSON.
 */
#include "sdk/store/StoreSigning.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <stdexcept>

#include "engine/Files.h"
#include "engine/Json.h"
#include "sdk/store/StoreFiles.h"

namespace Sdk::Store {

// Owns the OpenSSL key. EVP_PKEY_free accepts null, so LoadOrCreate can return early before a key
// is set.
struct StoreSigningKey::Handle {
    EVP_PKEY* key = nullptr;
    ~Handle() { EVP_PKEY_free(key); }
};

StoreSigningKey::StoreSigningKey(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
// Defined here, where Handle is complete, because unique_ptr needs the full type to delete it.
StoreSigningKey::~StoreSigningKey() = default;

namespace {

using StoreBio = std::unique_ptr<BIO, decltype(&BIO_free)>;

// The pointer leads into the BIO's own buffer, so the bytes are copied out before the BIO is
// freed.
std::string StoreBioText(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return length > 0 ? std::string(data, static_cast<size_t>(length)) : std::string();
}

}  // namespace

// "store.pem" gives "store.pub.pem" and "store.key" gives "store.key.pub.pem". A path that is just
// ".pem" has no stem and takes the second form.
std::string StoreSigningKey::PublicKeyPath(const std::string& privateKeyPath) {
    constexpr std::string_view kPem = ".pem";
    if (privateKeyPath.size() > kPem.size() &&
        privateKeyPath.compare(privateKeyPath.size() - kPem.size(), kPem.size(), kPem) == 0)
        return privateKeyPath.substr(0, privateKeyPath.size() - kPem.size()) + ".pub.pem";
    return privateKeyPath + ".pub.pem";
}

std::unique_ptr<StoreSigningKey> StoreSigningKey::LoadOrCreate(const std::string& path,
                                                               std::string& problem) {
    auto handle = std::make_unique<Handle>();
    // A file that exists but does not load ends in failure, not in a fresh key: a new pair would
    // not match the public half the server already holds.
    if (Engine::Files::Exists(path)) {
        std::string pem;
        const StoreFileRead read = ReadStoreFile(path, kMaxStoreKeyFileBytes, pem);
        if (read == StoreFileRead::TooLarge) {
            problem =
                "the store key " + path + " is over " + std::to_string(kMaxStoreKeyFileBytes) + " bytes";
            return nullptr;
        }
        if (read != StoreFileRead::Read) {
            problem = "the store key " + path + " cannot be read";
            return nullptr;
        }
        // The BIO reads pem in place without copying it, so pem must outlive it.
        StoreBio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
        if (bio)
            handle->key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
        if (!handle->key) {
            problem = "the store key " + path + " is not a PEM private key";
            return nullptr;
        }
        // PEM can carry other key types, while Sign relies on Ed25519's missing digest and 64-byte
        // signature.
        if (EVP_PKEY_is_a(handle->key, "ED25519") != 1) {
            problem = "the store key " + path + " is not an Ed25519 key";
            return nullptr;
        }
    } else {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
            EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
        if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
            EVP_PKEY_keygen(context.get(), &handle->key) != 1) {
            problem = "no Ed25519 key pair could be made";
            return nullptr;
        }
        StoreBio bio(BIO_new(BIO_s_mem()), &BIO_free);
        if (!bio ||
            PEM_write_bio_PrivateKey(bio.get(), handle->key, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
            problem = "the new store key does not write as PEM";
            return nullptr;
        }
        try {
            Engine::Files::WriteAtomic(path, StoreBioText(bio.get()), true);
        } catch (const Engine::FileError& error) {
            problem = std::string("the new store key cannot be written: ") + error.what();
            return nullptr;
        }
    }
    std::unique_ptr<StoreSigningKey> key(new StoreSigningKey(std::move(handle)));
    const std::string publicPath = PublicKeyPath(path);
    // Runs for loaded keys too, so a deleted public file comes back at the next load. The catch is
    // wider than the one above because PublicPem throws runtime_error.
    if (!Engine::Files::Exists(publicPath)) {
        try {
            Engine::Files::WriteAtomic(publicPath, key->PublicPem());
        } catch (const std::exception& error) {
            problem = std::string("the store's public key cannot be written: ") + error.what();
            return nullptr;
        }
    }
    return key;
}

// Ed25519 does its own hashing, so the digest argument is null and the message goes through in one
// call. The length goes in as the room available and comes back as the bytes written.
std::string StoreSigningKey::Sign(std::string_view message) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::string signature(64, '\0');
    size_t length = signature.size();
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, handle_->key) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1)
        throw std::runtime_error("the store could not sign a receipt");
    signature.resize(length);
    return signature;
}

std::string StoreSigningKey::PublicPem() const {
    StoreBio bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), handle_->key) != 1)
        throw std::runtime_error("the store's public key does not write as PEM");
    return StoreBioText(bio.get());
}

std::string EncodeStoreBase64(std::string_view bytes) {
    // Four characters for every three bytes begun: a 64-byte signature takes 4 * 22 = 88.
    // EVP_EncodeBlock also writes a closing NUL, which falls on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

std::string BuildReceipt(const ReceiptFields& fields, const StoreSigningKey& key) {
    Engine::Json signedPart = Engine::Json::object();
    signedPart["orderId"] = fields.orderId;
    signedPart["productId"] = fields.productId;
    signedPart["purchaseTime"] = fields.purchaseTimeMilliseconds;
    signedPart["purchaseToken"] = fields.purchaseToken;
    // A purchase without subscription terms leaves these keys out altogether, so a reader must not
    // expect them.
    if (const auto& terms = fields.subscription) {
        signedPart["productType"] = kSubscriptionProductType;
        signedPart["expiryTime"] = terms->expiryTimeMilliseconds;
        signedPart["autoRenewing"] = terms->autoRenewing;
        signedPart["freeTrial"] = terms->freeTrial;
        signedPart["cancelTime"] = terms->cancelTimeMilliseconds;
        signedPart["periodSeconds"] = terms->periodSeconds;
        signedPart["freeTrialSeconds"] = terms->freeTrialSeconds;
        signedPart["renewals"] = terms->renewals;
    }
    // Kept as text rather than nested as an object: the signature covers these exact bytes, and
    // writing the object again with other spacing or key order would break the check.
    const std::string signedText = Engine::WriteJson(signedPart);
    Engine::Json payload = Engine::Json::object();
    payload["json"] = signedText;
    payload["signature"] = EncodeStoreBase64(key.Sign(signedText));
    Engine::Json receipt = Engine::Json::object();
    receipt["Store"] = kReceiptStoreName;
    receipt["TransactionID"] = fields.transactionId;
    // Payload is itself JSON text, so a reader parses three times: the receipt, its Payload, then
    // the signed "json" inside, after checking the signature against that string as it stands.
    receipt["Payload"] = Engine::WriteJson(payload);
    return Engine::WriteJson(receipt);
}

}  // namespace Sdk::Store
