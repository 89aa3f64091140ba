#pragma once
// Store receipts as the device's app store hands them to the game, and their
// check against the store's signing key. The form, three JSON texts one inside
// the other:
//
//   receipt:  {"Store": text, "TransactionID": text, "Payload": text}
//   Payload:  {"json": text, "signature": base64 of the Ed25519 signature of the "json" text's bytes}
//   json:     {"orderId": text, "productId": text, "purchaseTime": Unix milliseconds,
//              "purchaseToken": text, ...}
//
// A subscription's "json" also says "productType": "subscription" and its
// state when the store made the receipt: "expiryTime" (Unix milliseconds, the
// end of its current period), "autoRenewing", "freeTrial", "cancelTime",
// "periodSeconds", "freeTrialSeconds", "renewals" (the store stand-in's
// sdk/store/StoreSigning.h). Each level is a flat object; other members are
// allowed and ignored. The order id the game sends as "transactionIdentifier"
// is the one in "json".
// The promo table (store product id to the contents a purchase of it grants)
// lives here too. Pure functions and an immutable key: any thread; the table
// functions work on a connection the caller holds.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"

namespace Backend::Receipts {

// The longest receipt read, in bytes.
inline constexpr std::size_t kMaxReceiptBytes = 16 * 1024;
// The longest key file read, in bytes (a PEM public key is a few hundred).
inline constexpr std::size_t kMaxKeyFileBytes = 16 * 1024;

// The public half of the store's Ed25519 signing key.
class StoreKey {
public:
    // Reads a PEM public key ("-----BEGIN PUBLIC KEY-----"); none, with `problem`
    // saying why, when it does not read or is not an Ed25519 key.
    static std::shared_ptr<const StoreKey> FromPem(const std::string& pem, std::string& problem);
    ~StoreKey();
    StoreKey(const StoreKey&) = delete;
    StoreKey& operator=(const StoreKey&) = delete;

    // Whether the signature (64 raw bytes) is the key's over the message's bytes.
    bool Verifies(const std::string& message, const std::string& signature) const;

private:
    struct Handle;
    explicit StoreKey(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

// The "productType" of a subscription's receipt.
inline constexpr const char* kSubscriptionProductType = "subscription";

// What a subscription's receipt states of it.
struct SubscriptionState {
    std::int64_t expiryTimeMilliseconds = 0;
    bool autoRenewing = false;
    bool freeTrial = false;
};

// What a receipt that passed every check says.
struct Purchase {
    std::string store;
    std::string storeTransactionId;
    std::string orderId;
    std::string productId;
    std::int64_t purchaseTimeMilliseconds = 0;
    std::string purchaseToken;
    // Present for a subscription's receipt.
    std::optional<SubscriptionState> subscription;
};

// A receipt read: the purchase, or why it was refused.
struct Reading {
    std::optional<Purchase> purchase;
    std::string refusal;
};

// Reads and checks a receipt: its size, each level's form and member types,
// the base64 and the signature. Never throws.
Reading Read(const std::string& receipt, const StoreKey& key);

// Strict base64 (the standard alphabet with its padding, no spaces or line
// breaks); none for anything else.
std::optional<std::string> DecodeBase64(const std::string& text);
std::string EncodeBase64(const std::string& bytes);

// The contents list and game type of a promo product, when the promo table
// (Promos.h) or the table of products sold as promo packs holds it; an offer of
// the promo table also names its controller ("global" or "season") and its main
// item count, which a product of the other table leaves out.
struct Promo {
    std::string gameType;
    nlohmann::ordered_json contentsList;
    std::string promoType;
    std::optional<std::int64_t> mainItemCount;
};
std::optional<Promo> PromoOf(Database& db, const std::string& productId);
// The reply of a verified purchase: {"verified": true}, and for a promo product
// its "productType" "promo", "gameType", "contentsList" and, from the promo
// table, "promoType" and "promoMainItemCount".
nlohmann::ordered_json VerifiedReply(Database& db, const std::string& productId);
// Every promo product id the server sells (the promos on offer and the products
// sold as promo packs), in id order (the store's remote product list).
std::vector<std::string> PromoProductIds(Database& db);
// Stores (or replaces) a promo product: `contentsList` must be an array of
// reward item objects ("rewardType", "dataId", "count", ... as the event
// milestones give them); throws std::invalid_argument saying why otherwise.
void SetPromo(Database& writer, const std::string& productId, const std::string& gameType,
              const nlohmann::ordered_json& contentsList);

}  // namespace Backend::Receipts
