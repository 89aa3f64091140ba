#pragma once
// Promo offers defined in the content rather than by the backend: PromoData
// (a crate, a price, texts and art), TimedPromoData (with a run time and the
// names of its reminder notifications) and SeasonalPromoData (bound to a
// season and released by a goal, a business or an event milestone).
//
// Their live use is as the store's fallback purchasable: when the store must
// complete a verified purchase without the dialog that started it, ShowDialog
// waits until the map may show a dialog of the product's content mode, opens
// "StarterPackCrateDialog", grants the crate (its cash roll once, every other
// item once) and marks the matching promo bought (season controller for
// seasonal data, else the global one). The store's completion runs only from
// the dialog's ready step, after the grant; without a crate, or when the
// dialog never becomes ready, the purchase stays pending for the next start.
//
// What it reads of crates and screens comes through PromoDataHooks.
//
// Threading: main thread; the waits run on the frame loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/records/PromoData.h"
#include "data/records/StorePurchaseData.h"
#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Math.h"
#include "engine/TimeSpan.h"
#include "engine/Wiring.h"
#include "promos/Promo.h"

namespace Features::Promos {

class PromoController;

// The values an event skin may replace.
class IPromoSkin {
public:
    virtual ~IPromoSkin() = default;
    virtual std::string lastChanceDialogTitle() const = 0;
    virtual std::string lastChanceDialogButtonText() const = 0;
    virtual std::string lastChanceDialogContent() const = 0;
    virtual std::string subtitle() const = 0;
    virtual std::string closedCrateIcon() const = 0;
    virtual std::string openCrateIcon() const = 0;
    virtual Engine::Color backgroundColor() const = 0;
    virtual bool displaySubititle() const = 0;
};

// One crate of promo data to grant.
struct PromoDataGrant {
    std::string crateName;
    std::string source = "In-App Purchase";
    std::string subSource;
    std::string itemType = "Seasonal Pack";
    std::string itemName;
    UserDataContent contentMode = UserDataContent::Permanent;
    std::string closedCrateIcon, openCrateIcon;
};

struct PromoDataHooks {
    // Whether the crate asset of that name is loaded; starting its load.
    std::function<bool(const std::string& crateName)> isCrateLoaded;
    std::function<void(const std::string& crateName)> loadCrate;
    // CrateData::CanGiveCrate ignoring unlock filtering; empty: it can.
    std::function<bool(const std::string& crateName)> canGiveCrate;
    // PromoConfigurationData::canShowPromoCheckIntervalSeconds; empty: 5.
    std::function<double()> canShowPromoCheckIntervalSeconds;
    // Opens "StarterPackCrateDialog" and calls onReady when it is ready, or never.
    std::function<void(const std::string& dialogName, std::function<void()> onReady)> openDialog;
    // Grants the crate's cash roll when above 0 and every other rolled item,
    // shows them in the dialog, marked as an in-app purchase; false when the
    // crate could not be given.
    std::function<bool(const PromoDataGrant& grant)> grantCrate;

    static PromoDataHooks& Get() { return Engine::Wired<PromoDataHooks>("promos"); }
};

// The asset record the promo configuration lists (its name and reference
// name), with the offer it describes.
class PromoData : public ::PromoData, public IFallbackPurchasable, public IPromoSkin {
public:
    PromoData() = default;
    ~PromoData() override;
    PromoData(const PromoData&) = delete;
    PromoData& operator=(const PromoData&) = delete;

    // --- the asset's fields ---
    std::string crateDataReference;
    UserDataCurrency purchaseCurrencyType = UserDataCurrency::USD;
    std::string purchaseReferenceName;
    double purchaseValueMultiplier = 5;
    double currencyCost = 0;
    double usdValueAmount = 0;
    std::string _lastChanceDialogTitle, _lastChanceDialogButtonText, _lastChanceDialogContent;
    std::string _subtitle;
    std::string customDiscountMessage;
    std::string customTitle;
    std::string _closedCrateIcon, _openCrateIcon;
    Engine::Color _backgroundColor{0.686f, 0.239f, 0.239f, 1};
    std::string heroImage;
    std::string customDialog;
    bool displaySubtitle = false, displayCustomDiscountMessage = false, displayCustomTitle = false,
         useCustomDialog = false;

    std::string referenceName() const { return _promoReferenceName; }
    bool IsCurrencyTypeUSD() const { return purchaseCurrencyType == UserDataCurrency::USD; }
    bool IsCrateDataLoaded() const;

    // --- IPromoSkin ---
    std::string lastChanceDialogTitle() const override { return _lastChanceDialogTitle; }
    std::string lastChanceDialogButtonText() const override { return _lastChanceDialogButtonText; }
    std::string lastChanceDialogContent() const override { return _lastChanceDialogContent; }
    std::string subtitle() const override { return _subtitle; }
    std::string closedCrateIcon() const override { return _closedCrateIcon; }
    std::string openCrateIcon() const override { return _openCrateIcon; }
    Engine::Color backgroundColor() const override { return _backgroundColor; }
    bool displaySubititle() const override { return displaySubtitle; }

    // --- the fallback purchasable ---
    bool purchaseIsFulfilledInDialog() const { return true; }
    int32_t purchaseAmount() const { return 1; }
    void RewardPlayer() {}
    void OnPurchaseFulfilled() {}
    // For the verified purchase of the product definition's id and content
    // mode; `owner` null: the game's controller of this data's kind.
    void ShowDialog(const std::string& transactionId, const std::string& productId,
                    UserDataContent contentMode, std::function<void()> completion,
                    PromoController* owner = nullptr);
    // Ends when the map may show a dialog of the mode, or the crate can no longer be given.
    static Engine::Async<void> WaitUntilCanShowPromo(UserDataContent contentMode, std::string crateName,
                                                     Engine::CancellationToken token);
    virtual bool IsSeasonal() const { return false; }

private:
    Engine::Async<void> ShowDialogRoutine(std::string transactionId, std::string productId,
                                          UserDataContent contentMode, std::function<void()> completion,
                                          PromoController* owner, Engine::CancellationToken token);

    std::unique_ptr<Engine::CancellationTokenSource> _task;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _granted = false;
};

class TimedPromoData : public PromoData {
public:
    Engine::TimeSpan duration;
    Engine::TimeSpan reminderNotificationTime;
    std::string reminderNotificationReferenceName;
    std::string lastChanceNotificationReferenceName;
};

class SeasonalPromoData final : public TimedPromoData {
public:
    static constexpr int32_t INVALID_EVENT_THRESHOLD_INDEX = -1;

    int32_t availableSeason = 0;
    // A goal target's asset name and a business's data name; empty when not set.
    std::string goalActivationTrigger;
    std::string businessBuildTrigger;
    int32_t eventMilestoneIndexTrigger = INVALID_EVENT_THRESHOLD_INDEX;
    std::string triggerPromoPlotPoint;

    int32_t eventThresholdIndexTrigger() const { return eventMilestoneIndexTrigger; }
    bool hasValidEventThresholdIndexTrigger() const {
        return isValidEventThresholdIndexTrigger(eventMilestoneIndexTrigger);
    }
    static bool isValidEventThresholdIndexTrigger(int32_t index) { return index >= 0; }
    bool IsSeasonal() const override { return true; }

    // Released (a set trigger met), in its season, and the crate can be given.
    bool IsCriteriaMet(const PromoTriggerFacts& facts, int32_t seasonIndex) const;
};

}  // namespace Features::Promos
