#pragma once
// The stand-in store's signing: its Ed25519 key pair and the receipts it signs.
//
// The private half stays with the store: it is read from a PEM file, and when
// that file does not exist a new pair is made there (mode 0600) with the public
// half beside it ("<name>.pub.pem", also written when only it is missing), the
// file our server is started with to check receipts.
//
// A receipt, three JSON texts one inside the other:
//   {"Store": "GooglePlay", "TransactionID": T,
//    "Payload": text of {"json": text of {"orderId", "productId", "purchaseTime" (Unix ms), "purchaseToken"},
//                        "signature": base64 of the Ed25519 signature of the "json" text's bytes}}
//
// A subscription's "json" adds its state when the receipt was made, flat:
//   "productType": "subscription", "expiryTime" (Unix ms, the current period's
//   end), "autoRenewing", "freeTrial" (the current period is the free trial),
//   "cancelTime" (Unix ms, 0: never), "periodSeconds", "freeTrialSeconds", "renewals";
// its "purchaseTime" is the subscription's start.
//
// Threading: a key is immutable once made; any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Sdk::Store {

inline constexpr const char* kReceiptStoreName = "GooglePlay";
// The longest key file read, in bytes (a PEM Ed25519 key is about a hundred).
inline constexpr size_t kMaxStoreKeyFileBytes = 16 * 1024;

class StoreSigningKey {
public:
    // The key at the path, or a new pair made there; none, with `problem`
    // saying why, when the file does not read as a PEM Ed25519 private key or
    // the new files cannot be written.
    static std::unique_ptr<StoreSigningKey> LoadOrCreate(const std::string& path, std::string& problem);
    // "<folder>/<name>.pub.pem" for "<folder>/<name>.pem" (else the path followed by ".pub.pem").
    static std::string PublicKeyPath(const std::string& privateKeyPath);

    ~StoreSigningKey();
    StoreSigningKey(const StoreSigningKey&) = delete;
    StoreSigningKey& operator=(const StoreSigningKey&) = delete;

    // The raw 64-byte signature of the bytes; throws std::runtime_error when
    // the signing fails.
    std::string Sign(std::string_view message) const;
    // The public half as PEM ("-----BEGIN PUBLIC KEY-----").
    std::string PublicPem() const;

private:
    struct Handle;
    explicit StoreSigningKey(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

inline constexpr const char* kSubscriptionProductType = "subscription";

// What a subscription's receipt states besides the purchase.
struct SubscriptionReceiptTerms {
    int64_t expiryTimeMilliseconds = 0;
    int64_t cancelTimeMilliseconds = 0;
    int64_t periodSeconds = 0;
    int64_t freeTrialSeconds = 0;
    int64_t renewals = 0;
    bool autoRenewing = false;
    bool freeTrial = false;
};

struct ReceiptFields {
    std::string transactionId;
    std::string orderId;
    std::string productId;
    int64_t purchaseTimeMilliseconds = 0;
    std::string purchaseToken;
    // Present for a subscription.
    std::optional<SubscriptionReceiptTerms> subscription;
};

// A signed receipt of the purchase.
std::string BuildReceipt(const ReceiptFields& fields, const StoreSigningKey& key);
// Standard base64 with padding.
std::string EncodeStoreBase64(std::string_view bytes);

}  // namespace Sdk::Store
