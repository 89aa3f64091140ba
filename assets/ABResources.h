/*
 * Turns remote A/B attributes into plain typed values. Each kind of resource is a pair: a data
 * class that holds the id, the attribute names and the fallbacks, and a value struct that
 * GetResource fills from them. The id is formatted once, when the data object is constructed; the
 * template base then offers typed readers that hand id, attribute and default to the static calls
 * of ABTestingService. Two of the value structs also act as purchase settings, through a shared
 * class that answers for the store. A new kind needs both halves and its own GetResource.
 */
#pragma once
// A/B resources: a definition names one remote resource, its attributes and
// the defaults, and GetResource reads them all afresh into a new value object.
// Nothing is kept between calls.
//
// Threading: main thread only.

#include <optional>
#include <string>
#include <vector>

#include "assets/ABTestingService.h"
#include "assets/ports/IPurchaseRemoteSetting.h"
#include "engine/Math.h"

namespace Moorfield::Services {

// Common base of the value structs. The virtual destructor lets one be deleted through a base
// pointer; copying one into a plain ABResource would cut off its fields.
class ABResource {
public:
    virtual ~ABResource() = default;
};

// Replaces "{0}", "{1}", ... with the arguments; "{{" and "}}" are literal
// braces. A brace that opens no index is kept as it is (resource names come
// from content, and must never make an id fail).
std::string FormatResourceId(const std::string& format, const std::vector<std::string>& args);

// T is the value struct and is returned by value, so a caller owns its result and the result does
// not depend on the data object's lifetime.
template <class T>
class AbstractABResourceData {
public:
    // Formatting happens here and not per read, so later changes to the arguments have no effect
    // on the id. The readers use the member as it stands at the time of each call.
    AbstractABResourceData(const std::string& idFormat, const std::vector<std::string>& idArgs)
        : resourceId(FormatResourceId(idFormat, idArgs)) {}
    virtual ~AbstractABResourceData() = default;
    std::string resourceId;
    // Every call asks the service again, so two calls can differ if the remote values changed in
    // between. Code that needs one consistent set of values should keep a single result.
    virtual T GetResource() const = 0;

protected:
    // The type of d picks the type that GetValue works with, so the wrappers keep a default of
    // another type, such as an int, from choosing a different one.
    bool Bool(const std::string& attribute, bool d) const {
        return ABTestingService::GetValue(resourceId, attribute, d);
    }
    double Double(const std::string& attribute, double d) const {
        return ABTestingService::GetValue(resourceId, attribute, d);
    }
    std::string String(const std::string& attribute, const std::string& d) const {
        // The type is spelled out here, so the value is asked for as a std::string.
        return ABTestingService::GetValue<std::string>(resourceId, attribute, d);
    }
    // Colours go through a call of their own, not through GetValue.
    Engine::Color Colour(const std::string& attribute, Engine::Color d) const {
        return ABTestingService::GetColourValue(resourceId, attribute, d);
    }
};

// One flag for each of four rarities. The constructor takes four bools in a row, so a swapped pair
// still compiles; keep the order common, rare, epic, legendary here and at the callers.
struct CardUpgradeResource : ABResource {
    CardUpgradeResource(bool common, bool rare, bool epic, bool legendary)
        : commonCanBuyCards(common),
          rareCanBuyCards(rare),
          epicCanBuyCards(epic),
          legendaryCanBuyCards(legendary) {}
    bool commonCanBuyCards, rareCanBuyCards, epicCanBuyCards, legendaryCanBuyCards;
};
class CardUpgradeResourceData : public AbstractABResourceData<CardUpgradeResource> {
public:
    // The name goes in front of a fixed ending: "Farm" gives the id "FarmCardUpgrade". The braces
    // round resourceName make a list of one argument.
    CardUpgradeResourceData(const std::string& resourceName, bool defaultCommon, bool defaultRare,
                            bool defaultEpic, bool defaultLegendary)
        : AbstractABResourceData("{0}CardUpgrade", {resourceName}),
          defaultCommonCanBuyCards(defaultCommon),
          defaultRareCanBuyCards(defaultRare),
          defaultEpicCanBuyCards(defaultEpic),
          defaultLegendaryCanBuyCards(defaultLegendary) {}
    // These strings are the keys the service is asked for. The members can be renamed freely, but
    // a changed string asks for a different remote attribute.
    std::string commonCanBuyCardsAttribute = "CommonCanBuyCards",
                rareCanBuyCardsAttribute = "RareCanBuyCards", epicCanBuyCardsAttribute = "EpicCanBuyCards",
                legendaryCanBuyCardsAttribute = "LegendaryCanBuyCards";
    bool defaultCommonCanBuyCards, defaultRareCanBuyCards, defaultEpicCanBuyCards,
        defaultLegendaryCanBuyCards;
    CardUpgradeResource GetResource() const override {
        // Reading into locals fixes the order of the reads. C++ leaves the order open in which the
        // arguments of a call in parentheses are evaluated, so four reads inside the constructor
        // call could happen in any order.
        const bool common = Bool(commonCanBuyCardsAttribute, defaultCommonCanBuyCards);
        const bool rare = Bool(rareCanBuyCardsAttribute, defaultRareCanBuyCards);
        const bool epic = Bool(epicCanBuyCardsAttribute, defaultEpicCanBuyCards);
        const bool legendary = Bool(legendaryCanBuyCardsAttribute, defaultLegendaryCanBuyCards);
        return CardUpgradeResource(common, rare, epic, legendary);
    }
};

struct DebugABResource : ABResource {
    explicit DebugABResource(Engine::Color c) : colour(c) {}
    Engine::Color colour;
};
class DebugABResourceData : public AbstractABResourceData<DebugABResource> {
public:
    // Here the fixed part comes first: "Farm" gives "debugFarm".
    DebugABResourceData(const std::string& resourceName, Engine::Color defaultColour)
        : AbstractABResourceData("debug{0}", {resourceName}), defaultColour(defaultColour) {}
    std::string colourAttribute = "colour";
    Engine::Color defaultColour;
    // A single read, so there is no order to keep and no need for a local.
    DebugABResource GetResource() const override {
        return DebugABResource(Colour(colourAttribute, defaultColour));
    }
};

// A purchase setting made from an A/B resource: no product id, nothing to add to the store.
class ABPurchaseSetting : public virtual IPurchaseRemoteSetting {
public:
    // Keeps its own copies of the amount and the name, so a setting stays usable, and unchanged,
    // after the data object that made it is gone.
    ABPurchaseSetting(double rewardAmount, std::string storeProductName)
        : RewardAmountValue(rewardAmount), StoreProductNameValue(std::move(storeProductName)) {}
    double RewardAmount() const override { return RewardAmountValue; }
    std::string StoreProductName() const override { return StoreProductNameValue; }
    // An empty optional, not an empty string: a caller has to test for a value before it uses the
    // id.
    std::optional<std::string> ProductId() const override { return std::nullopt; }
    // Ignores the product and the token and starts no routine; the caller gets a
    // default-constructed handle.
    Engine::RoutineHandle AddProductToTheStore(const std::string&, Engine::CancellationToken) override {
        return {};
    }
    // The ending Value is needed because a class in C++ cannot have a field and a method of the
    // same name.
    double RewardAmountValue;
    std::string StoreProductNameValue;
};

// Takes the amount, the product name and the store answers from ABPurchaseSetting and adds only
// the show flag. That class inherits its interface virtually, so a second virtual path to the same
// interface, through another base, would share one base object and these overrides instead of
// making the calls ambiguous.
struct FirstTimeBuyerPackABResource : ABResource, ABPurchaseSetting, IFirstTimeBuyerPackSettings {
    FirstTimeBuyerPackABResource(bool showPack, double rewardAmount, std::string storeProductName)
        : ABPurchaseSetting(rewardAmount, std::move(storeProductName)), ShowPackValue(showPack) {}
    bool ShowPack() const override { return ShowPackValue; }
    bool ShowPackValue;
};
class FirstTimeBuyerPackABResourceData : public AbstractABResourceData<FirstTimeBuyerPackABResource> {
public:
    // The name itself serves as the format, with no arguments. Any "{0}" in it therefore stays as
    // it is, but doubled braces shrink: "A{{B" becomes "A{B".
    FirstTimeBuyerPackABResourceData(const std::string& resourceName, bool defaultShowPack,
                                     double defaultRewardAmount, std::string defaultStoreProductName)
        : AbstractABResourceData(resourceName, {}),
          defaultShowPack(defaultShowPack),
          defaultRewardAmount(defaultRewardAmount),
          defaultStoreProductName(std::move(defaultStoreProductName)) {}
    // The keys hold no resource name; the id passed with them tells one pack's "RewardAmount" from
    // another's.
    std::string showPackAttribute = "ShowPack", rewardAmountAttribute = "RewardAmount",
                storeProductNameAttribute = "StoreProductName";
    bool defaultShowPack;
    double defaultRewardAmount;
    std::string defaultStoreProductName;
    FirstTimeBuyerPackABResource GetResource() const override {
        const bool show = Bool(showPackAttribute, defaultShowPack);
        const double amount = Double(rewardAmountAttribute, defaultRewardAmount);
        // The product name can be read inside the call, because the other two values are in locals
        // by now; it is still the last of the three reads.
        return FirstTimeBuyerPackABResource(show, amount,
                                            String(storeProductNameAttribute, defaultStoreProductName));
    }
};

// The constructor is explicit, so a bare bool does not turn into a resource by accident.
struct FreeZoltcoinBundleABResource : ABResource {
    explicit FreeZoltcoinBundleABResource(bool show) : showFreeZoltcoinBundle(show) {}
    bool showFreeZoltcoinBundle;
};
class FreeZoltcoinBundleABResourceData : public AbstractABResourceData<FreeZoltcoinBundleABResource> {
public:
    // The name is the format here too, as for the first-time buyer pack, so doubled braces in it
    // shrink to one.
    FreeZoltcoinBundleABResourceData(const std::string& resourceName, bool defaultShow)
        : AbstractABResourceData(resourceName, {}), defaultShowFreeZoltcoinBundle(defaultShow) {}
    std::string showFreeZoltcoinBundleAttribute = "ShowFreeZoltcoinBundle";
    bool defaultShowFreeZoltcoinBundle;
    FreeZoltcoinBundleABResource GetResource() const override {
        return FreeZoltcoinBundleABResource(
            Bool(showFreeZoltcoinBundleAttribute, defaultShowFreeZoltcoinBundle));
    }
};

// Built like FirstTimeBuyerPackABResource: the purchase half comes from ABPurchaseSetting, and the
// show flag answers the card's own interface.
struct ZoltcoinStoreCardABResource : ABResource, ABPurchaseSetting, IZoltcoinStoreCardSettings {
    ZoltcoinStoreCardABResource(bool showCard, double rewardAmount, std::string storeProductName)
        : ABPurchaseSetting(rewardAmount, std::move(storeProductName)), ShowCardValue(showCard) {}
    bool ShowCard() const override { return ShowCardValue; }
    bool ShowCardValue;
};
class ZoltcoinStoreCardABResourceData : public AbstractABResourceData<ZoltcoinStoreCardABResource> {
public:
    ZoltcoinStoreCardABResourceData(const std::string& resourceName, bool defaultShowCard,
                                    double defaultRewardAmount, std::string defaultStoreProductName)
        : AbstractABResourceData(resourceName, {}),
          defaultShowCard(defaultShowCard),
          defaultRewardAmount(defaultRewardAmount),
          defaultStoreProductName(std::move(defaultStoreProductName)) {}
    // "RewardAmount" and "StoreProductName" are also the first-time buyer pack's keys. The two are
    // kept apart by their resource ids, so they need different names.
    std::string showCardAttribute = "ShowCard", rewardAmountAttribute = "RewardAmount",
                storeProductNameAttribute = "StoreProductName";
    bool defaultShowCard;
    double defaultRewardAmount;
    std::string defaultStoreProductName;
    // Reads in the order flag, amount, product name, and copies the results into a value that no
    // longer needs this object.
    ZoltcoinStoreCardABResource GetResource() const override {
        const bool show = Bool(showCardAttribute, defaultShowCard);
        const double amount = Double(rewardAmountAttribute, defaultRewardAmount);
        return ZoltcoinStoreCardABResource(show, amount,
                                           String(storeProductNameAttribute, defaultStoreProductName));
    }
};

// Values for one promotion, as they were at the moment of the read. Nothing here ties the fields
// together: the texts and costs are filled in even when showPromo is false.
struct PromoABResource : ABResource {
    // The parameters are named like the fields. Inside the parentheses of the initialiser list the
    // name means the parameter, outside them the field. The strings are moved from, so a
    // constructor body would find the parameters emptied and should use this-> to reach the
    // fields.
    PromoABResource(bool showPromo, std::string currencyType, std::string purchaseReferenceName,
                    double purchaseValueMultiplier, double currencyCost, double currencyUSDValue,
                    std::string subtitle, Engine::Color backgroundColour, std::string customDiscountMessage)
        : showPromo(showPromo),
          currencyType(std::move(currencyType)),
          purchaseReferenceName(std::move(purchaseReferenceName)),
          purchaseValueMultiplier(purchaseValueMultiplier),
          currencyCost(currencyCost),
          currencyUSDValue(currencyUSDValue),
          subtitle(std::move(subtitle)),
          backgroundColour(backgroundColour),
          customDiscountMessage(std::move(customDiscountMessage)) {}
    bool showPromo;
    std::string currencyType, purchaseReferenceName;
    // Three doubles in a row, passed by position through both constructors: multiplier, cost,
    // value in USD. A new number should be added at the same place in each list.
    double purchaseValueMultiplier, currencyCost, currencyUSDValue;
    std::string subtitle;
    Engine::Color backgroundColour;
    std::string customDiscountMessage;
};
class PromoABResourceData : public AbstractABResourceData<PromoABResource> {
public:
    // The string defaults are taken by value and moved into the fields, so a temporary is not
    // copied again.
    PromoABResourceData(const std::string& resourceName, bool defaultShowPromo,
                        std::string defaultCurrencyType, std::string defaultPurchaseReferenceName,
                        double defaultPurchaseValueMultiplier, double defaultCurrencyCost,
                        double defaultCurrencyUSDValue, std::string defaultSubtitle,
                        Engine::Color defaultBackgroundColour, std::string defaultCustomDiscountMessage)
        : AbstractABResourceData(resourceName, {}),
          defaultShowPromo(defaultShowPromo),
          defaultCurrencyType(std::move(defaultCurrencyType)),
          defaultPurchaseReferenceName(std::move(defaultPurchaseReferenceName)),
          defaultPurchaseValueMultiplier(defaultPurchaseValueMultiplier),
          defaultCurrencyCost(defaultCurrencyCost),
          defaultCurrencyUSDValue(defaultCurrencyUSDValue),
          defaultSubtitle(std::move(defaultSubtitle)),
          defaultBackgroundColour(defaultBackgroundColour),
          defaultCustomDiscountMessage(std::move(defaultCustomDiscountMessage)) {}
    // Two keys differ from their members: backgroundColour is asked for as "BackgroundColor" and
    // customDiscountMessage as "CustomDiscount". Making the spelling uniform here would change
    // what is asked for.
    std::string showPromoAttribute = "ShowPromo", currencyTypeAttribute = "CurrencyType",
                purchaseReferenceNameAttribute = "PurchaseReferenceName",
                purchaseValueMultiplierAttribute = "PurchaseValueMultiplier",
                currencyCostAttribute = "CurrencyCost", currencyUSDValueAttribute = "CurrencyUSDValue",
                subtitleAttribute = "Subtitle", backgroundColourAttribute = "BackgroundColor",
                customDiscountMessageAttribute = "CustomDiscount";
    bool defaultShowPromo;
    std::string defaultCurrencyType, defaultPurchaseReferenceName;
    double defaultPurchaseValueMultiplier, defaultCurrencyCost, defaultCurrencyUSDValue;
    std::string defaultSubtitle;
    Engine::Color defaultBackgroundColour;
    std::string defaultCustomDiscountMessage;
    PromoABResource GetResource() const override {
        // Read in the attributes' order.
        const bool show = Bool(showPromoAttribute, defaultShowPromo);
        // The strings are left non-const on purpose of the moves below: moving from a const string
        // would silently copy it.
        std::string currency = String(currencyTypeAttribute, defaultCurrencyType);
        std::string reference = String(purchaseReferenceNameAttribute, defaultPurchaseReferenceName);
        const double multiplier = Double(purchaseValueMultiplierAttribute, defaultPurchaseValueMultiplier);
        const double cost = Double(currencyCostAttribute, defaultCurrencyCost);
        const double usd = Double(currencyUSDValueAttribute, defaultCurrencyUSDValue);
        std::string subtitle = String(subtitleAttribute, defaultSubtitle);
        const Engine::Color background = Colour(backgroundColourAttribute, defaultBackgroundColour);
        std::string discount = String(customDiscountMessageAttribute, defaultCustomDiscountMessage);
        // Each moved string is a separate local and is not used afterwards, so the open order of
        // argument evaluation does not matter here.
        return PromoABResource(show, std::move(currency), std::move(reference), multiplier, cost, usd,
                               std::move(subtitle), background, std::move(discount));
    }
};

// A flag and a price; the price is filled in whether or not isEvent is set.
struct SeasonCrateABResource : ABResource {
    SeasonCrateABResource(bool isEvent, double purchasePrice)
        : isEvent(isEvent), purchasePrice(purchasePrice) {}
    bool isEvent;
    double purchasePrice;
};
class SeasonCrateABResourceData : public AbstractABResourceData<SeasonCrateABResource> {
public:
    // The format is "{0}" and the name its argument, so the name reaches the id untouched: "A{{B"
    // stays "A{{B", where a name used as the format would lose a brace.
    SeasonCrateABResourceData(const std::string& dataName, bool defaultContentMode,
                              double defaultPurchasePrice)
        : AbstractABResourceData("{0}", {dataName}),
          defaultContentMode(defaultContentMode),
          defaultPurchasePrice(defaultPurchasePrice) {}
    // These keys begin with a small letter, unlike "ShowPromo" or "ShowCard" above.
    std::string isEventAttribute = "isEvent", purchasePriceAttribute = "purchasePrice";
    // The fallback for isEvent, in spite of its different name.
    bool defaultContentMode;
    double defaultPurchasePrice;
    SeasonCrateABResource GetResource() const override {
        const bool isEvent = Bool(isEventAttribute, defaultContentMode);
        // The price is read last, after the flag already held in a local.
        return SeasonCrateABResource(isEvent, Double(purchasePriceAttribute, defaultPurchasePrice));
    }
};

// Quantity and price are neighbouring doubles, so swapped arguments would compile; the quantity
// comes first here and in the data class.
struct SoftCurrencyPackABResource : ABResource {
    SoftCurrencyPackABResource(bool shouldDisplay, double rewardQuantity, double purchasePrice)
        : shouldDisplay(shouldDisplay), rewardQuantity(rewardQuantity), purchasePrice(purchasePrice) {}
    bool shouldDisplay;
    double rewardQuantity, purchasePrice;
};
class SoftCurrencyPackABResourceData : public AbstractABResourceData<SoftCurrencyPackABResource> {
public:
    // Uses the bare name as the id, as the season crate does. A crate and a pack made with the
    // same name would ask for the same "purchasePrice" and get one remote value for both.
    SoftCurrencyPackABResourceData(const std::string& dataName, bool defaultDisplay,
                                   double defaultRewardQuantity, double defaultPurchasePrice)
        : AbstractABResourceData("{0}", {dataName}),
          defaultDisplay(defaultDisplay),
          defaultRewardQuantity(defaultRewardQuantity),
          defaultPurchasePrice(defaultPurchasePrice) {}
    // The key for shouldDisplay is just "display".
    std::string shouldDisplayAttribute = "display", rewardQuantityAttribute = "rewardQuantity",
                purchasePriceAttribute = "purchasePrice";
    bool defaultDisplay;
    double defaultRewardQuantity, defaultPurchasePrice;
    // Reads flag, quantity and price in that order; the first two are locals so that the price
    // comes last.
    SoftCurrencyPackABResource GetResource() const override {
        const bool display = Bool(shouldDisplayAttribute, defaultDisplay);
        const double quantity = Double(rewardQuantityAttribute, defaultRewardQuantity);
        return SoftCurrencyPackABResource(display, quantity,
                                          Double(purchasePriceAttribute, defaultPurchasePrice));
    }
};

// The constructor's short parameter names map by position: interval is the pause in seconds,
// reward the amount of soft currency.
struct VideoCrewABResource : ABResource {
    VideoCrewABResource(bool canAppear, double interval, double reward)
        : canVideoCrewAppear(canAppear),
          softCurrencyVideoAdIntervalInSeconds(interval),
          softCurrencyRewardAmount(reward) {}
    bool canVideoCrewAppear;
    double softCurrencyVideoAdIntervalInSeconds, softCurrencyRewardAmount;
};
class VideoCrewABResourceData : public AbstractABResourceData<VideoCrewABResource> {
public:
    // The fixed part comes first: "Farm" gives the id "VideoCrewFarm". defaultIsVideoCrewPresent
    // is kept as defaultCanVideoCrewAppear, the fallback for the flag.
    VideoCrewABResourceData(const std::string& resourceName, bool defaultIsVideoCrewPresent,
                            double defaultAdTimerIntervalInSeconds, double defaultSoftCurrencyRewardAmount)
        : AbstractABResourceData("VideoCrew{0}", {resourceName}),
          defaultCanVideoCrewAppear(defaultIsVideoCrewPresent),
          defaultAdTimerIntervalInSeconds(defaultAdTimerIntervalInSeconds),
          defaultSoftCurrencyRewardAmount(defaultSoftCurrencyRewardAmount) {}
    // The member speaks of an ad timer, but its key is "softCurrencyVideoAdIntervalInSeconds", the
    // same name as the field it fills.
    std::string canVideoCrewAppearAttribute = "canVideoCrewAppear",
                adTimerIntervalInSecondsAttribute = "softCurrencyVideoAdIntervalInSeconds",
                softCurrencyRewardAmountAttribute = "softCurrencyRewardAmount";
    bool defaultCanVideoCrewAppear;
    // The interval's fallback is in seconds, like the remote value it stands in for; a caller that
    // thinks in minutes passes 300 for five.
    double defaultAdTimerIntervalInSeconds, defaultSoftCurrencyRewardAmount;
    // Appearance, interval and reward are read in that order, even when the crew may not appear,
    // so the result is always filled completely.
    VideoCrewABResource GetResource() const override {
        const bool appear = Bool(canVideoCrewAppearAttribute, defaultCanVideoCrewAppear);
        const double interval = Double(adTimerIntervalInSecondsAttribute, defaultAdTimerIntervalInSeconds);
        return VideoCrewABResource(
            appear, interval, Double(softCurrencyRewardAmountAttribute, defaultSoftCurrencyRewardAmount));
    }
};

}  // namespace Moorfield::Services
