#pragma once
// The two promo replies of the backend, read into promo records.
//
//   global  {"main": {promo} | null, "event": {promo} | null}: the permanent
//           game reads "main", any other content mode "event"
//   season  {"promos": [{promo}, ...]}
//
// Every parse says what the reply amounted to (PromoReplyOutcome): records,
// an answer without promos (an invalid reply, a required key missing: logged),
// or a reply whose handling was aborted (a value that cannot be read, a list
// or text over its cap: logged as an error), after which the caller keeps the
// promos it holds.
//
// Threading: any thread; pure functions that log.

#include <memory>
#include <vector>

#include "data/records/UserDataContent.h"
#include "engine/Json.h"
#include "promos/records/PromoResponse.h"

namespace Features::Promos {

enum class PromoReplyOutcome { Promos, NoPromos, Aborted };

class GlobalPromoParser {
public:
    // Null when the reply has no usable promo for the mode; see `outcome`.
    static std::shared_ptr<GlobalPromoResponse> ParseResponse(const Engine::Json& reply,
                                                              UserDataContent contentMode,
                                                              PromoReplyOutcome* outcome = nullptr);
    static std::shared_ptr<GlobalPromoResponse> TryParse(const Engine::Json& reply,
                                                         UserDataContent contentMode,
                                                         PromoReplyOutcome* outcome = nullptr) {
        return ParseResponse(reply, contentMode, outcome);
    }
    // "title", "dateStart", "dateEnd" and "promoId" all there and not null; a
    // missing key logs "Global Promo data is not valid: ...".
    static bool IsResponseValid(const Engine::Json* promo);
    // Reads one promo object; throws PromoReplyError.
    static std::shared_ptr<GlobalPromoResponse> Build(const Engine::Json& promo);
};

class SeasonPromoParser {
public:
    // More promos than this in one reply abort it.
    static constexpr size_t kMaxPromos = 64;

    // Null when the reply is invalid or aborted (see `outcome`); a list, maybe empty, otherwise.
    static std::shared_ptr<std::vector<std::shared_ptr<SeasonPromoResponse>>> ParseResponse(
        const Engine::Json& reply, PromoReplyOutcome* outcome = nullptr);
    static std::shared_ptr<std::vector<std::shared_ptr<SeasonPromoResponse>>> TryCreatePromoResponse(
        const Engine::Json& reply, PromoReplyOutcome* outcome = nullptr) {
        return ParseResponse(reply, outcome);
    }
    // Every element of "promos" has a non-null "title" and "promoUniqueId".
    static bool IsResponseValid(const Engine::Json* reply);
    // One record per element; throws PromoReplyError.
    static std::vector<std::shared_ptr<SeasonPromoResponse>> ParsePromoResponse(const Engine::Json& reply);
    static std::shared_ptr<SeasonPromoResponse> Build(const Engine::Json& promo);
};

}  // namespace Features::Promos
