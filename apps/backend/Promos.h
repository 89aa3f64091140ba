#pragma once
// The promotions the backend keeps in its database: one global promo per
// content ("main" for the permanent game, "event" for the running event), each
// with its dates, and a list of season promos per season index of the
// permanent game or per event id. Each promo is stored as the very promo object
// the game reads (title, price, contents, texts, colours, art, template, and
// the dates or the duration and triggers of its kind), checked member by member
// when it is set. Here are the replies of "getGlobalPromo" and
// "getSeasonPromo", the contents a verified purchase of a promo's app-store
// product grants, the default promos of the first start and the admin's
// changes. Every function works on a connection the caller holds (a reader for
// the game's routes, the writer behind the server's write lock otherwise). Any
// thread, one connection per thread at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"

namespace Backend::Promos {

// The purchase types the game knows.
inline constexpr const char* kAppStore = "iap";
inline constexpr const char* kHardCurrency = "hardCurrency";
inline constexpr const char* kSoftCurrency = "softCurrency";
inline constexpr const char* kCash = "cash";

// The trigger types of a season promo.
inline constexpr const char* kBuildBusiness = "Build Business";
inline constexpr const char* kGoalReached = "Goal Reached";
inline constexpr const char* kMilestoneIndex = "Milestone Index";

// The content id the game sends for the permanent game's season promos.
inline constexpr const char* kMainGameContentId = "MainGame";

// The bounds a promo is held to.
inline constexpr std::size_t kMaxItems = 100;
inline constexpr std::size_t kMaxTriggers = 8;
inline constexpr std::size_t kMaxTextBytes = 1000;
inline constexpr std::size_t kMaxNameBytes = 200;
inline constexpr std::int64_t kMaxCount = 1000000000000;
inline constexpr double kMaxCost = 1e12;
inline constexpr double kMaxPriceMultiplier = 1000;
inline constexpr std::int64_t kMaxDurationSeconds = 365LL * 24 * 60 * 60;
inline constexpr std::int64_t kMaxSeasonIndex = 10000;
// Promos on offer at once, in all lists together, and in one season list.
inline constexpr std::int64_t kMaxLivePromos = 200;
inline constexpr std::int64_t kMaxListPromos = 20;
// Rows kept in all, the removed promos among them (their purchases still verify).
inline constexpr std::int64_t kMaxRows = 1000;

// The default promos of the first start.
inline constexpr std::int64_t kDefaultGlobalId = 1001;
inline constexpr const char* kDefaultGlobalProductId = "spring_market_pack";
inline constexpr const char* kDefaultGlobalSku = "promo_spring_market_pack";
inline constexpr std::int64_t kDefaultGlobalDays = 30;
// The first season: a new player's progress record counts seasons from 0.
inline constexpr std::int64_t kDefaultSeasonIndex = 0;
inline constexpr std::int64_t kDefaultSeasonId = 2001;
inline constexpr const char* kDefaultSeasonTrigger = "Mill";
inline constexpr double kDefaultSeasonCost = 150;
inline constexpr std::int64_t kDefaultFreeId = 2002;
inline constexpr const char* kDefaultFreeTrigger = "Bakery";

// Stores the default promos once (the setting "promosSeeded" marks it): the
// global promo of the permanent game, sold through the app store and running
// `kDefaultGlobalDays` from `now`; a season promo of the first season bought
// with premium currency when the Mill is built; a free one of the first season
// when the Bakery is built. Later starts keep what the admin changed. Throws
// DatabaseError when the write fails.
void EnsureDefaults(Database& writer, std::int64_t now);

// "getGlobalPromo": {"main": promo or null, "event": promo or null}; a promo
// is sent only from its start date until its end date (by `now`).
nlohmann::ordered_json GlobalReply(Database& db, std::int64_t now);
// "getSeasonPromo": {"promos": [...]} of the season index (content id
// "MainGame") or of the event (any other content id), in the order they were
// first set; an empty list for a list the server does not hold or a season
// index that is not a whole number.
nlohmann::ordered_json SeasonReply(Database& db, const std::string& contentId,
                                   const std::string& seasonIndex);

// What a verified purchase of an app-store product of a promo grants.
struct Purchase {
    // "main" for the permanent game, else the content it belongs to.
    std::string gameType;
    // "global" or "season": the game's controller that owns the promo.
    std::string promoType;
    std::int64_t mainItemCount = 0;
    nlohmann::ordered_json contentsList;
};
// The promo sold as `sku`: the one on offer, else the latest removed one (so a
// purchase made before its removal still grants); none when no promo has it.
std::optional<Purchase> PurchaseOf(Database& db, const std::string& sku);
// The app-store products of the promos on offer, in id order.
std::vector<std::string> ProductIds(Database& db);

// Checks a promo object for its kind ("global" or "season") and returns it as
// stored and sent: members in the game's order, "promoId" set to the unique
// id. Throws std::invalid_argument saying which member is wrong and why.
nlohmann::ordered_json Checked(const nlohmann::ordered_json& promo, bool global);

// Admin "promo": {"global": "main" | "event"} or {"seasonIndex": n} or
// {"eventId": id}, and "promo": the promo object. A global promo replaces the
// one of its content; a season promo replaces the one of its "promoUniqueId"
// or joins the end of its list. Returns the promo as stored. Throws
// std::invalid_argument saying why when refused; nothing changes then.
nlohmann::ordered_json SetPromo(Database& writer, const nlohmann::ordered_json& body);
// The promo file of "--promo-file": {"promos": [entry, ...]}, each entry a body
// of the admin's "promo" (a list and its "promo"). Read at every start after
// the defaults, all entries or none: a refused file changes nothing and the
// server does not start. The text is at most `kMaxFileBytes`, its nesting
// bounded. Returns how many promos it set; throws std::invalid_argument
// naming the entry and why.
inline constexpr std::size_t kMaxFileBytes = 1024 * 1024;
std::size_t ApplyFile(Database& writer, const std::string& text);

// Admin "removePromo": {"promoUniqueId": n}; it is no longer offered.
void RemovePromo(Database& writer, const nlohmann::ordered_json& body);
// Admin "promos": [{"promoUniqueId", "kind", "list", "promo"}, ...] of the promos on offer.
nlohmann::ordered_json List(Database& db);

}  // namespace Backend::Promos
