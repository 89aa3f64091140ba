#pragma once
// The promo records of a backend reply, one per promo object: what the offer
// costs, what it gives, its texts, colours, art names, dialog template and
// (global promos) its dates or (season promos) its run time and triggers.
// The promo parser fills every field once; afterwards they are only read.
//
// Threading: a value once built; read on the main thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/records/UserDataCurrency.h"
#include "engine/DateTime.h"
#include "engine/Math.h"
#include "engine/TimeSpan.h"
#include "rewards/records/ItemResponseData.h"

namespace Features::Promos {

// One release condition of a season promo: its type ("Build Business",
// "Goal Reached", "Milestone Index") and the value that type reads.
struct Trigger {
    std::string triggerType;
    std::string triggerValue;
    bool operator==(const Trigger&) const = default;
};

// The player data's currency of a server currency name: "hardCurrency"
// ZoltCoins, "softCurrency" Liquor, "cash" Cash, "iap" USD; anything else None.
UserDataCurrency ParseServerCurrencyType(const std::string& purchaseType);

class PromoResponse {
public:
    virtual ~PromoResponse() = default;

    virtual std::string GetSubtitle() const { return subtitle; }
    virtual int32_t GetPromoId() const { return promoUniqueId; }
    UserDataCurrency purchaseCurrencyType() const { return ParseServerCurrencyType(purchaseType); }

    std::string title;
    Engine::Color color{1, 1, 1, 1};
    int32_t promoUniqueId = INT32_MIN;
    std::string purchaseType;
    std::string productId;
    std::string sku;
    double priceMultiplier = 0;
    double purchaseCost = 0;
    int32_t mainItemCount = 0;
    std::vector<ItemResponseData> contentsList;
    std::string subtitle, description2, description3, description4;
    std::string valueTag;
    Engine::Color valueTagColor{1, 1, 1, 1};
    std::string heroImage;
    std::string headerImage;
    std::string promoTemplate;
    Engine::Color timerColor{0, 0, 0, 1};
    // For an item position of contentsList, the positions that may stand in for it.
    std::map<int32_t, std::vector<int32_t>> FallbackAssociations;
    std::optional<std::string> PromoName;

protected:
    PromoResponse() = default;
};

class GlobalPromoResponse final : public PromoResponse {
public:
    Engine::DateTime GetStartDate() const { return startDate; }
    Engine::DateTime GetEndDate() const { return endDate; }
    Engine::DateTime endTime() const { return endDate; }

    Engine::DateTime startDate;
    Engine::DateTime endDate;
};

class SeasonPromoResponse final : public PromoResponse {
public:
    // Never negative: the parser clamps the reply's seconds.
    Engine::TimeSpan duration() const {
        return Engine::TimeSpan::FromTicks(int64_t(durationSeconds) * Engine::TimeSpan::TicksPerSecond);
    }
    const std::vector<Trigger>& GetTriggers() const { return triggers; }

    int32_t durationSeconds = 0;
    std::vector<Trigger> triggers;
    std::string plotPointIntro;
};

}  // namespace Features::Promos
