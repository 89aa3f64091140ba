/*
 * Turns the JSON of the two promo replies into records in three steps: a check of the required
 * keys, a Build that reads the fields through Utility, and a ParseResponse that turns failures
 * into an outcome. ReadCommon fills what both kinds of promo share, then each Build adds its own
 * fields. A PromoReplyError thrown while reading travels up to ParseResponse, where its `unusable`
 * flag decides between NoPromos and Aborted. Nothing is kept between calls.
 */
#include "promos/records/PromoParsers.h"

#include <algorithm>

#include "core/Debug.h"
#include "promos/records/PromoParserUtility.h"

namespace Features::Promos {

namespace {

using Engine::Json;
using Moorfield::Core::Debug;
using Utility = PromoParserUtility;

// The order of two reads matters: promoUniqueId is set before the warnings that name the promo by
// it, and contentsList before mainItemCount and the fallbacks, which are checked against its size.
void ReadCommon(const Json& promo, PromoResponse& record) {
    record.title = Utility::GetTitle(promo);
    record.color = Utility::GetBackgroundColour(promo);
    record.promoUniqueId = Utility::GetPromoUniqueId(promo);
    record.purchaseType = Utility::GetPurchaseType(promo);
    Utility::GetProductIdAndCost(promo, record.productId, record.purchaseCost);
    record.sku = Utility::GetProductSku(promo);
    record.priceMultiplier = Utility::GetPriceMultiplier(promo);
    record.contentsList = Utility::GetItemResponseDataList(promo);
    // The crate's main contents are some of the listed items, never more.
    const int32_t listed = int32_t(record.contentsList.size());
    const int32_t mainItems = Utility::GetMainItemCount(promo);
    // With 5 listed items a count of 7 becomes 5 and -2 becomes 0, both with a warning, while 3
    // passes unchanged. `listed` comes from a size, so the bounds are in the order std::clamp
    // requires even for an empty list.
    record.mainItemCount = std::clamp(mainItems, 0, listed);
    if (record.mainItemCount != mainItems)
        Debug::LogWarning("[PromoParser] promo " + std::to_string(record.promoUniqueId) +
                          ": \"mainItemCount\" " + std::to_string(mainItems) + " of " +
                          std::to_string(listed) + " items, read as " + std::to_string(record.mainItemCount));
    record.subtitle = Utility::GetSubtitle(promo);
    record.description2 = Utility::GetDescription(promo, 2);
    record.description3 = Utility::GetDescription(promo, 3);
    record.description4 = Utility::GetDescription(promo, 4);
    record.valueTag = Utility::GetValueTag(promo);
    record.valueTagColor = Utility::GetValueTagColour(promo);
    record.heroImage = Utility::GetHeroImage(promo);
    record.headerImage = Utility::GetHeaderImage(promo);
    record.promoTemplate = Utility::GetPromoTemplate(promo);
    record.timerColor = Utility::GetTimerColor(promo);
    // Positions outside the item list would make the crate reach past it.
    for (auto& [target, standIns] : Utility::GetFallbackAssociations(promo)) {
        if (target < 0 || target >= listed) {
            Debug::LogWarning("[PromoParser] promo " + std::to_string(record.promoUniqueId) +
                              ": a fallback for the item position " + std::to_string(target) + " of " +
                              std::to_string(listed) + " items is dropped");
            continue;
        }
        std::vector<int32_t> kept;
        for (const int32_t standIn : standIns)
            if (standIn >= 0 && standIn < listed)
                kept.push_back(standIn);
        if (kept.size() != standIns.size())
            Debug::LogWarning("[PromoParser] promo " + std::to_string(record.promoUniqueId) +
                              ": a fallback position outside the item list is dropped");
        if (!kept.empty())
            record.FallbackAssociations[target] = std::move(kept);
    }
    record.PromoName = Utility::GetPromoName(promo);
}

// Takes the errors whose `unusable` is false. The callers log the other kind themselves and leave
// the outcome at NoPromos.
void LogAborted(const std::string& what, const PromoReplyError& error) {
    Debug::LogError("[PromoParser] " + what + " reply not handled: " + error.what());
}

}  // namespace

// A promo that JsonIsPresent turns down and a required key holding null both give false without a
// log line; a wrong type or a missing key also warns.
bool GlobalPromoParser::IsResponseValid(const Json* promo) {
    if (!Engine::JsonIsPresent(promo))
        return false;
    if (!promo->is_object()) {
        Debug::LogWarning("Global Promo data is not valid: the promo is not an object");
        return false;
    }
    for (const char* key : {"title", "dateStart", "dateEnd", "promoId"}) {
        const auto found = promo->find(key);
        if (found == promo->end()) {
            Debug::LogWarning(std::string("Global Promo data is not valid: the key \"") + key +
                              "\" is missing");
            return false;
        }
        if (found->is_null())
            return false;
    }
    return true;
}

// Does not check the required keys, so ParseResponse runs IsResponseValid first. What the Utility
// readers throw passes straight through.
std::shared_ptr<GlobalPromoResponse> GlobalPromoParser::Build(const Json& promo) {
    auto record = std::make_shared<GlobalPromoResponse>();
    ReadCommon(promo, *record);
    record->startDate = Utility::GetStartDate(promo);
    record->endDate = Utility::GetEndDate(promo);
    return record;
}

std::shared_ptr<GlobalPromoResponse> GlobalPromoParser::ParseResponse(const Json& reply,
                                                                      UserDataContent contentMode,
                                                                      PromoReplyOutcome* outcome) {
    // Takes the result when the caller passes no outcome, so the code below can write through
    // `result` without testing for null.
    PromoReplyOutcome local = PromoReplyOutcome::NoPromos;
    PromoReplyOutcome& result = outcome != nullptr ? *outcome : local;
    // Set before any check, so the early returns and an unusable error report NoPromos without
    // further work; success and an aborted reply overwrite it.
    result = PromoReplyOutcome::NoPromos;
    // Both keys must exist although only one is read: a reply with "main" alone is refused in
    // either mode. A key holding null passes here and is left to IsResponseValid.
    if (!reply.is_object() || !reply.contains("main") || !reply.contains("event")) {
        Debug::LogError("[PromoParser] the global promo reply lacks \"main\" or \"event\"");
        return nullptr;
    }
    const Json* promo =
        Engine::JsonMember(reply, contentMode == UserDataContent::Permanent ? "main" : "event");
    if (!IsResponseValid(promo))
        return nullptr;
    try {
        auto record = Build(*promo);
        // Set after Build has returned, so a throw cannot leave Promos behind with a null record.
        result = PromoReplyOutcome::Promos;
        return record;
    } catch (const PromoReplyError& error) {
        if (error.unusable) {
            Debug::LogError(std::string("[PromoParser] global promo reply unusable: ") + error.what());
        } else {
            LogAborted("global promo", error);
            result = PromoReplyOutcome::Aborted;
        }
        return nullptr;
    }
}

// One bad element makes the whole reply invalid, so no partial list is built. An empty array
// passes and ends as an empty list with the outcome Promos.
bool SeasonPromoParser::IsResponseValid(const Json* reply) {
    if (!Engine::JsonIsPresent(reply))
        return false;
    // A reply that is not an object takes the same path as a missing "promos" key, because the
    // member lookup is skipped for it.
    const Json* promos = reply->is_object() ? Engine::JsonMember(*reply, "promos") : nullptr;
    if (promos == nullptr) {
        Debug::LogWarning("Season Promo data is not valid: the key \"promos\" is missing");
        return false;
    }
    if (!promos->is_array()) {
        Debug::LogWarning("Season Promo data is not valid: \"promos\" is not an array");
        return false;
    }
    for (const Json& element : *promos) {
        if (!element.is_object()) {
            Debug::LogWarning("Season Promo data is not valid: a promo is not an object");
            return false;
        }
        for (const char* key : {"title", "promoUniqueId"}) {
            const auto found = element.find(key);
            if (found == element.end()) {
                Debug::LogWarning(std::string("Season Promo data is not valid: the key \"") + key +
                                  "\" is missing");
                return false;
            }
            if (found->is_null())
                return false;
        }
    }
    return true;
}

std::shared_ptr<SeasonPromoResponse> SeasonPromoParser::Build(const Json& promo) {
    auto record = std::make_shared<SeasonPromoResponse>();
    ReadCommon(promo, *record);
    const int32_t seconds = Utility::GetDuration(promo);
    if (seconds < 0)
        Debug::LogWarning("[PromoParser] promo " + std::to_string(record->promoUniqueId) + ": the duration " +
                          std::to_string(seconds) + " s is read as 0");
    // A duration of -30 is logged and stored as 0, which keeps SeasonPromoResponse::duration from
    // going negative.
    record->durationSeconds = std::max(seconds, 0);
    record->triggers = Utility::GetTriggers(promo);
    record->plotPointIntro = Utility::GetPromoPlotPointIntro(promo);
    return record;
}

std::vector<std::shared_ptr<SeasonPromoResponse>> SeasonPromoParser::ParsePromoResponse(const Json& reply) {
    std::vector<std::shared_ptr<SeasonPromoResponse>> records;
    const Json* promos = Engine::JsonArray(reply, "promos");
    if (promos == nullptr)
        return records;
    // 64 promos pass and 65 throw. The `false` marks the error as not unusable, so ParseResponse
    // reports Aborted rather than NoPromos.
    if (promos->size() > kMaxPromos)
        throw PromoReplyError("\"promos\" holds " + std::to_string(promos->size()) + " promos, more than " +
                                  std::to_string(kMaxPromos),
                              false);
    // A throw from one Build discards the records already made: the caller gets the full list or
    // none.
    for (const Json& element : *promos)
        records.push_back(Build(element));
    return records;
}

std::shared_ptr<std::vector<std::shared_ptr<SeasonPromoResponse>>> SeasonPromoParser::ParseResponse(
    const Json& reply, PromoReplyOutcome* outcome) {
    PromoReplyOutcome local = PromoReplyOutcome::NoPromos;
    PromoReplyOutcome& result = outcome != nullptr ? *outcome : local;
    result = PromoReplyOutcome::NoPromos;
    if (!IsResponseValid(&reply))
        return nullptr;
    try {
        auto records =
            std::make_shared<std::vector<std::shared_ptr<SeasonPromoResponse>>>(ParsePromoResponse(reply));
        result = PromoReplyOutcome::Promos;
        return records;
    } catch (const PromoReplyError& error) {
        if (error.unusable) {
            Debug::LogError(std::string("[PromoParser] season promo reply unusable: ") + error.what());
        } else {
            LogAborted("season promo", error);
            result = PromoReplyOutcome::Aborted;
        }
        return nullptr;
    }
}

}  // namespace Features::Promos
