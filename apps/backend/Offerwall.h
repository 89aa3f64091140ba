#pragma once
// The offer wall on our server: the offers a player completed at the wall's
// provider, the "tapJoyRewards" list every reply of that player carries until
// the game reports them paid ("updateConsumedRewards"), the provider's credit
// call as an admin route, the wall's demo offers, and the sale window the map's
// entrance and the store's banner ask for ("getOfferWallMapScreen").
//
// A completion is keyed by the player and the offer id: the provider calling
// again for the same id (a retry, a replay) changes nothing and pays nothing
// twice. A consume report names ids of the caller's own completions only;
// any other id is ignored, and a second report of the same id is harmless.
//
// Every function works on a connection the caller holds (a reader for a read,
// the writer behind the server's write lock for a change). Any thread, one
// connection per thread at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"

namespace Backend::Offerwall {

// An offer id: 1 to 64 printable ASCII characters without a comma (the
// consume report joins ids with commas).
inline constexpr std::size_t kMaxIdLength = 64;
// The most ids one consume report may name, and the longest text it may be.
inline constexpr std::size_t kMaxConsumedIds = 100;
inline constexpr std::size_t kMaxConsumedText = kMaxConsumedIds * (kMaxIdLength + 1);
// The most unconsumed completions one reply carries (the oldest first).
inline constexpr std::int64_t kMaxRewardsPerReply = 100;
// The premium currency one completion may credit.
inline constexpr std::int64_t kMaxAmount = 100000;
// The settings key of the sale window: {"msg", "startAt", "endAt"} (Unix seconds).
inline constexpr const char* kSaleSetting = "offerwallSale";

bool IsValidId(const std::string& id);

// The ids of a consume report ("a,b,c"): empty pieces are skipped; none when
// the text is too long, names too many ids or an id that is not valid.
std::optional<std::vector<std::string>> ParseConsumedIds(const std::string& text);

// [{"id", "currencyAmount", "timestamp"}, ...] of the player's unconsumed
// completions, the oldest first; an empty array when there are none.
nlohmann::ordered_json Rewards(Database& db, std::int64_t uid);

// Marks the player's own completions of the ids consumed; returns how many
// changed (ids of other players, unknown or already consumed ones count 0).
int Consume(Database& writer, std::int64_t uid, const std::vector<std::string>& ids);

// The provider's credit of {"platformId", "id", "amount"} (the player is found
// by the caller): stores the completion at `now` unless the player already has
// that id. Returns {"id", "currencyAmount", "timestamp", "replayed"}; throws
// std::invalid_argument saying which member is wrong otherwise.
nlohmann::ordered_json Complete(Database& writer, std::int64_t uid, const nlohmann::ordered_json& body,
                                std::int64_t now);

// The provider's credit call ("tapJoyCallback?currency=&snuid=&id=&verifier="):
// snuid is the player's uid, id the completion's id, currency the amount, and
// verifier the lower-case hexadecimal MD5 of "id:snuid:currency:secret". The
// call's values, checked: none (the reason in `why`) when one is missing or
// unusable or the verifier differs (compared in constant time).
struct ProviderCredit {
    std::int64_t uid = 0;
    nlohmann::ordered_json completion;  // {"id", "amount"} for Complete
};
std::optional<ProviderCredit> ReadProviderCredit(const std::string& id, const std::string& snuid,
                                                 const std::string& currency, const std::string& verifier,
                                                 const std::string& secret, std::string& why);
// The verifier of a credit call (for the provider's stand-ins).
std::string ProviderVerifier(const std::string& id, const std::string& snuid, const std::string& currency,
                             const std::string& secret);

// The wall's demo offers: [{"id", "title", "currencyAmount"}, ...].
nlohmann::ordered_json DemoOffers();

// The sale window set by the admin ({"msg", "startSeconds", "endSeconds"},
// Unix seconds, start before end; {"on": false} clears it): the text to store
// (empty to clear). Throws std::invalid_argument on a wrong member.
std::string SaleSettingFrom(const nlohmann::ordered_json& body);

// The entrance reply from the stored sale window: {"msg", "dateStart",
// "dateEnd"} as server dates; without a window (or an unreadable one) an empty
// object, which the game reads as no sale.
nlohmann::ordered_json SaleReply(const std::optional<std::string>& stored);

}  // namespace Backend::Offerwall
