// The backend's two promo replies, from anywhere: the first byte picks the
// reader (the global reply in the permanent game, in the event, or the season
// reply), the rest is the reply's text. No reader may throw, every record
// keeps its lists and texts within their caps, a main item count within its
// items, fallback positions inside the item list, item counts finite and not
// negative, and a season duration not negative.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Json.h"
#include "fuzz/FuzzInput.h"
#include "promos/records/PromoParserUtility.h"
#include "promos/records/PromoParsers.h"

namespace {

using namespace Features::Promos;

void CheckText(const std::string& text) {
    // A text may grow by decoding only by the line breaks and references it held.
    if (text.size() > 2 * PromoParserUtility::kMaxTextBytes)
        std::abort();
}

void CheckRecord(const PromoResponse& record) {
    const size_t items = record.contentsList.size();
    if (items > PromoParserUtility::kMaxListItems)
        std::abort();
    if (record.mainItemCount < 0 || size_t(record.mainItemCount) > items)
        std::abort();
    for (const auto& item : record.contentsList)
        if (!std::isfinite(item.count) || item.count < 0)
            std::abort();
    for (const auto& [target, standIns] : record.FallbackAssociations) {
        if (target < 0 || size_t(target) >= items)
            std::abort();
        for (const int32_t standIn : standIns)
            if (standIn < 0 || size_t(standIn) >= items)
                std::abort();
    }
    for (const std::string* text :
         {&record.title, &record.subtitle, &record.productId, &record.sku, &record.purchaseType,
          &record.heroImage, &record.headerImage, &record.promoTemplate, &record.valueTag})
        CheckText(*text);
    for (const float channel : {record.color.r, record.color.g, record.color.b, record.color.a,
                                record.timerColor.a, record.valueTagColor.a})
        if (!(channel >= 0 && channel <= 1))
            std::abort();
    if (record.purchaseCost != PromoParserUtility::DEFAULT_PURCHASE_COST &&
        !std::isfinite(record.purchaseCost))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    if (size == 0)
        return 0;
    const auto reply = Engine::TryParseJson(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (!reply)
        return 0;
    switch (data[0] % 3) {
        case 0:
        case 1: {
            const UserDataContent mode =
                data[0] % 3 == 0 ? UserDataContent::Permanent : UserDataContent::TimeLimitedEvent;
            PromoReplyOutcome outcome = PromoReplyOutcome::Promos;
            const auto record = GlobalPromoParser::ParseResponse(*reply, mode, &outcome);
            if ((record != nullptr) != (outcome == PromoReplyOutcome::Promos))
                std::abort();
            if (record)
                CheckRecord(*record);
            break;
        }
        default: {
            PromoReplyOutcome outcome = PromoReplyOutcome::Promos;
            const auto records = SeasonPromoParser::ParseResponse(*reply, &outcome);
            if ((records != nullptr) != (outcome == PromoReplyOutcome::Promos))
                std::abort();
            if (records) {
                if (records->size() > SeasonPromoParser::kMaxPromos)
                    std::abort();
                for (const auto& record : *records) {
                    CheckRecord(*record);
                    if (record->durationSeconds < 0)
                        std::abort();
                }
            }
            break;
        }
    }
    return 0;
}
