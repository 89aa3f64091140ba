#pragma once
// The stand-in store's ledger: the purchases it holds open (paid and not yet
// confirmed by the game, or waiting for a deferred payment) and the ones the
// game confirmed, in one JSON file of the store's data folder.
//
//   {"version": 1, "sequence": 7,
//    "open": [{"transactionId", "orderId", "productId", "purchaseTime" (Unix ms), "purchaseToken",
//              "state": "paid" | "deferred"}, ...],
//    "confirmed": [{"transactionId", "orderId"}, ...],
//    "subscriptions": [{"transactionId", "orderId", "productId", "purchaseToken",
//                       "startTime", "periodEnd", "cancelTime" (Unix ms; cancelTime 0: never),
//                       "periodSeconds", "freeTrialSeconds", "renewals",
//                       "freeTrialFirst", "autoRenewing"}, ...],
//    "trialsUsed": [product id, ...]}
//
// "subscriptions" and "trialsUsed" came later: a file without them reads as
// one that holds no subscription. A subscription keeps its order and
// transaction ids from its purchase (which is open or confirmed besides, as
// any purchase) to its end; its state at a moment is SubscriptionAt's.
//
// The file is written whole and atomically, before the purchase it records is
// handed to the game, so a kill at any moment leaves the old ledger or the new
// one. A file that is too large, torn or breaks any rule below is refused as a
// whole: the store then does not come up and leaves the file as it is.
//
// Threading: pure functions and one file; the caller serialises its writes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sdk::Store {

inline constexpr size_t kMaxLedgerBytes = 1024 * 1024;
inline constexpr size_t kMaxLedgerOpen = 1000;
// The confirmed purchases kept; the oldest go first.
inline constexpr size_t kMaxLedgerConfirmed = 2000;
inline constexpr size_t kMaxLedgerIdLength = 128;
inline constexpr int64_t kMaxLedgerSequence = int64_t(1) << 52;
// The subscriptions kept; beyond it the oldest that have ended go first.
inline constexpr size_t kMaxLedgerSubscriptions = 500;
// The latest moment a ledger time may state: the year 9999, in Unix milliseconds.
inline constexpr int64_t kMaxLedgerTimeMilliseconds = 253'402'300'799'999;
// The most renewals counted on one subscription (a century of hourly periods).
inline constexpr int64_t kMaxSubscriptionRenewals = 1'000'000;

enum class LedgerState { Paid, Deferred };

struct LedgerEntry {
    std::string transactionId;
    std::string orderId;
    std::string productId;
    int64_t purchaseTimeMilliseconds = 0;
    std::string purchaseToken;
    LedgerState state = LedgerState::Paid;
    bool operator==(const LedgerEntry&) const = default;
};

struct ConfirmedPurchase {
    std::string transactionId;
    std::string orderId;
    bool operator==(const ConfirmedPurchase&) const = default;
};

// One subscription: bought once, its period rolled forward by each renewal
// while it auto-renews, ended at its period's end once it does not.
struct LedgerSubscription {
    std::string transactionId;
    std::string orderId;
    std::string productId;
    std::string purchaseToken;
    int64_t startTimeMilliseconds = 0;
    // The end of the current period.
    int64_t periodEndMilliseconds = 0;
    // When auto-renew was last switched off; 0 while it never was, or was switched back on.
    int64_t cancelTimeMilliseconds = 0;
    // The lengths it was sold with (a later catalogue does not change them).
    int64_t periodSeconds = 0;
    int64_t freeTrialSeconds = 0;
    int64_t renewals = 0;
    // Whether the first period was the free trial.
    bool freeTrialFirst = false;
    bool autoRenewing = true;
    bool operator==(const LedgerSubscription&) const = default;

    // Whether the current period is the free trial.
    bool inFreeTrial() const { return freeTrialFirst && renewals == 0; }
    bool activeAt(int64_t nowMilliseconds) const { return nowMilliseconds < periodEndMilliseconds; }
};

// The subscription as it stands at `nowMilliseconds`: while it auto-renews,
// every period that has ended by then is renewed (the count bounded, the
// period end never past kMaxLedgerTimeMilliseconds); otherwise as it is.
LedgerSubscription SubscriptionAt(const LedgerSubscription& subscription, int64_t nowMilliseconds);

struct Ledger {
    // The number of purchases the store has made, which the next ids build on.
    int64_t sequence = 0;
    std::vector<LedgerEntry> open;
    std::vector<ConfirmedPurchase> confirmed;
    // Every subscription, oldest first.
    std::vector<LedgerSubscription> subscriptions;
    // The store ids of the products whose free trial this account has had.
    std::vector<std::string> trialsUsed;

    LedgerEntry* FindOpen(const std::string& transactionId);
    // The newest subscription of the product (store id); none when it never had one.
    const LedgerSubscription* LatestSubscription(const std::string& productId) const;
    LedgerSubscription* LatestSubscription(const std::string& productId);
    const LedgerSubscription* FindSubscription(const std::string& transactionId) const;
    bool TrialUsed(const std::string& productId) const;
    // Adds a subscription (and marks its trial used), dropping the oldest
    // ended ones beyond the cap; false when the cap is full of active ones.
    bool AddSubscription(const LedgerSubscription& subscription, int64_t nowMilliseconds);
    // Whether any purchase, open or confirmed, has this transaction id or order id.
    bool KnowsId(const std::string& id) const;
    // Moves the open purchase to the confirmed ones (dropping the oldest beyond the cap).
    void Confirm(const std::string& transactionId);
};

struct LedgerReading {
    std::optional<Ledger> ledger;
    // Why the ledger was refused (empty when it was read).
    std::string problem;
};

LedgerReading ReadLedger(std::string_view text);
// A missing file reads as an empty ledger.
LedgerReading ReadLedgerFile(const std::string& path);
std::string WriteLedger(const Ledger& ledger);
// Writes atomically; throws Engine::FileError.
void SaveLedgerFile(const std::string& path, const Ledger& ledger);

}  // namespace Sdk::Store
