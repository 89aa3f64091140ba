#pragma once
// The stand-in store's catalogue: what it sells, read from a JSON file.
//
//   {"products": [
//       {"id": "zoltcoins_small", "kind": "consumable", "price": "0.99", "currency": "USD",
//        "title": "Pouch of Zoltcoins", "description": "..."},
//       ...]}
//
// "id" (letters, digits, '_', '.', '-'; unique), "kind" ("consumable",
// "nonConsumable", "subscription"), "price" (a decimal text, ParsePrice),
// "currency" (three capital letters), "title" are required; "description" and
// "storeId" (the store-specific id, the id when absent) are optional. A
// subscription also needs "periodSeconds" (how long a paid period lasts) and
// may have "freeTrialSeconds" (the first period of a player's first
// subscription to it, free): whole numbers, the period from 1 second and the
// trial from 0, both at most kMaxSubscriptionSeconds; other kinds have
// neither. Other members are refused, so a misspelt one does not pass unseen.
// A file that breaks any rule is refused as a whole, with the product and the
// reason.
//
// Threading: pure functions; any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/store/AppStore.h"

namespace Sdk::Store {

inline constexpr size_t kMaxCatalogueBytes = 256 * 1024;
inline constexpr size_t kMaxCatalogueProducts = 500;
inline constexpr size_t kMaxCatalogueIdLength = 100;
inline constexpr size_t kMaxCatalogueTextLength = 1000;
// The longest subscription period or free trial a catalogue may state (400 days).
inline constexpr int64_t kMaxSubscriptionSeconds = int64_t(400) * 24 * 60 * 60;

struct CatalogueProduct {
    ProductDefinition definition;
    Price price;
    std::string currency;
    std::string title;
    std::string description;
    // Subscriptions only: the paid period and the free trial (0: none), in seconds.
    int64_t periodSeconds = 0;
    int64_t freeTrialSeconds = 0;
};

struct CatalogueReading {
    std::optional<std::vector<CatalogueProduct>> products;
    // Why the catalogue was refused (empty when it was read).
    std::string problem;
};

CatalogueReading ReadCatalogue(std::string_view text);
// Reads the file (at most kMaxCatalogueBytes); a missing file is refused too.
CatalogueReading ReadCatalogueFile(const std::string& path);

// The price as the store shows it to the player: "$4.99", "€0.99", "£2.50",
// else the amount followed by the currency code ("4.99 CHF").
std::string LocalizedPriceText(const Price& price, const std::string& currency);

}  // namespace Sdk::Store
