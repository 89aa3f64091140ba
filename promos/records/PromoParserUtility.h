#pragma once
// Reading one promo object of a backend reply. Each reader takes the object,
// a key and a default, and gives the default when the key is absent or null.
// A present value is read through its text (a number given where a text is
// expected reads as its decimal text), so numbers may come as JSON numbers or
// as texts.
//
// The reply is outside input: every text is capped (kMaxTextBytes), every
// list (kMaxListItems) and numbers that are not finite read as the default.
// Readers of keys a record cannot do without throw PromoReplyError.
//
// Threading: any thread; pure functions (a bad date is logged).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Json.h"
#include "engine/Math.h"
#include "promos/records/PromoResponse.h"
#include "rewards/records/ItemResponseData.h"

namespace Features::Promos {

// A reply that cannot be turned into promo records. `unusable` is a required
// key that is missing (the reply counts as an answer without promos); any other
// fault aborts the reply's handling (what is held stays).
class PromoReplyError : public std::runtime_error {
public:
    PromoReplyError(const std::string& message, bool unusable)
        : std::runtime_error(message), unusable(unusable) {}
    bool unusable;
};

class PromoParserUtility {
public:
    static constexpr size_t kMaxTextBytes = 16 * 1024;
    static constexpr size_t kMaxListItems = 256;
    static constexpr const char* DEFAULT_PROMO_TEMPLATE = "SeasonalPromoDialog";
    static constexpr double DEFAULT_PURCHASE_COST = -1.7976931348623157e308;

    // --- the typed readers ------------------------------------------------
    static std::string GetString(const Engine::Json* object, const std::string& key,
                                 const std::string& fallback);
    static int32_t GetInteger(const Engine::Json* object, const std::string& key, int32_t fallback);
    static double GetDouble(const Engine::Json* object, const std::string& key, double fallback);
    static Engine::Color GetColour(const Engine::Json* object, const std::string& key,
                                   Engine::Color fallback);
    // The minimum date when absent; a text of another form logs and gives it too.
    static Engine::DateTime GetDate(const Engine::Json* object, const std::string& key);

    // The text of a value as the readers see it: a string itself, a whole
    // number in decimal, a real in its shortest form, true/false as "True" and
    // "False", an object or array as compact JSON. None for an absent value.
    static std::optional<std::string> ValueText(const Engine::Json* value);
    // "\n" (a backslash and the letter n) becomes a line break, then HTML
    // character references are decoded when the text holds an "&".
    static std::string ProcessString(const std::string& text);
    static std::string DecodeHtmlEntities(const std::string& text);
    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name.
    static std::optional<Engine::Color> ParseHtmlColour(const std::string& text);
    // Exactly "dd/MM/yyyy HH:mm:ss" (UTC); anything else logs and gives the minimum date.
    static Engine::DateTime ParseServerDateUTC(const std::string& text);
    static std::optional<int32_t> ParseInt32(const std::string& text);
    // Finite values only.
    static std::optional<double> ParseDouble(const std::string& text);

    // --- one reader per key -------------------------------------------------
    static std::string GetTitle(const Engine::Json& promo) {
        return GetString(&promo, "title", std::string());
    }
    static std::string GetSubtitle(const Engine::Json& promo) {
        return GetString(&promo, "subtitle", std::string());
    }
    static int32_t GetPromoUniqueId(const Engine::Json& promo) {
        return GetInteger(&promo, "promoUniqueId", INT32_MIN);
    }
    // "productId" present: the reference and the cost 0; else no reference and "purchaseCost".
    static void GetProductIdAndCost(const Engine::Json& promo, std::string& productId, double& cost);
    static std::string GetProductSku(const Engine::Json& promo) {
        return GetString(&promo, "sku", std::string());
    }
    static std::string GetPurchaseType(const Engine::Json& promo) {
        return GetString(&promo, "purchaseType", std::string());
    }
    static double GetPriceMultiplier(const Engine::Json& promo) {
        return GetDouble(&promo, "priceMultiplier", 0);
    }
    static int32_t GetMainItemCount(const Engine::Json& promo) {
        return GetInteger(&promo, "mainItemCount", 0);
    }
    static std::vector<ItemResponseData> GetItemResponseDataList(const Engine::Json& promo);
    static Engine::Color GetBackgroundColour(const Engine::Json& promo) {
        return GetColour(&promo, "colour", {1, 1, 1, 1});
    }
    static std::string GetDescription(const Engine::Json& promo, int32_t number);
    static std::string GetValueTag(const Engine::Json& promo) {
        return GetString(&promo, "valueTag", std::string());
    }
    static Engine::Color GetValueTagColour(const Engine::Json& promo) {
        return GetColour(&promo, "valueTagColor", {1, 1, 1, 1});
    }
    static std::string GetHeroImage(const Engine::Json& promo) {
        return GetString(&promo, "heroImage", std::string());
    }
    static std::string GetHeaderImage(const Engine::Json& promo) {
        return GetString(&promo, "headerImage", std::string());
    }
    static std::string GetPromoTemplate(const Engine::Json& promo) {
        return GetString(&promo, "promoTemplate", DEFAULT_PROMO_TEMPLATE);
    }
    static Engine::Color GetTimerColor(const Engine::Json& promo) {
        return GetColour(&promo, "timerColor", {0, 0, 0, 1});
    }
    // Keys that are not integers are skipped, values that are not count as INT32_MIN.
    static std::map<int32_t, std::vector<int32_t>> GetFallbackAssociations(const Engine::Json& promo);
    static std::optional<std::string> GetPromoName(const Engine::Json& promo);
    static Engine::DateTime GetStartDate(const Engine::Json& promo) { return GetDate(&promo, "dateStart"); }
    static Engine::DateTime GetEndDate(const Engine::Json& promo) { return GetDate(&promo, "dateEnd"); }
    static int32_t GetPromoId(const Engine::Json& promo) { return GetInteger(&promo, "promoId", INT32_MIN); }
    static int32_t GetDuration(const Engine::Json& promo) { return GetInteger(&promo, "duration", 0); }
    static std::vector<Trigger> GetTriggers(const Engine::Json& promo);
    static std::string GetPromoPlotPointIntro(const Engine::Json& promo) {
        return GetString(&promo, "promoPlotPointIntro", std::string());
    }
};

}  // namespace Features::Promos
