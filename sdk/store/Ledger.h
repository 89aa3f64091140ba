#pragma once
// The stand-in store's ledger: the purchases it holds open (paid and not yet
// confirmed by the game, or waiting for a deferred payment) and the ones the
// game confirmed, in one JSON file of the store's data folder.
//
//   {"version": 1, "sequence": 7,
//    "open": [{"transactionId", "orderId", "productId", "purchaseTime" (Unix ms), "purchaseToken",
//              "state": "paid" | "deferred"}, ...],
//    "confirmed": [{"transactionId", "orderId"}, ...]}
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

struct Ledger {
    // The number of purchases the store has made, which the next ids build on.
    int64_t sequence = 0;
    std::vector<LedgerEntry> open;
    std::vector<ConfirmedPurchase> confirmed;

    LedgerEntry* FindOpen(const std::string& transactionId);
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
