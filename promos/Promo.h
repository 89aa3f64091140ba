#pragma once
// A promo: one backend offer (its reply record) read together with what the
// player did with it (the saved status of its reference name in a
// PromoStatusRepository). It derives the offer's state, timers, price,
// purchase eligibility and art paths; GlobalPromo runs from the reply's end
// date, SeasonPromo for its duration from activation and may wait for a
// trigger.
//
// Prices: an app-store offer ("iap") is sold by the store; any other is paid
// in a game currency (or nothing for an unknown purchase type) and can be
// bought only when its cost is finite and not negative, so an offer without a
// cost is never offered and never removes a negative amount.
//
// Promos are made anew by every fetch; two of the same offer are equal by
// reference name. What the model reads of the game comes from PromoSources.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/IProduct.h"
#include "data/records/UserDataCurrency.h"
#include "engine/DateTime.h"
#include "engine/Math.h"
#include "engine/TimeSpan.h"
#include "player/records/PromoStatusRepository.h"
#include "promos/records/PromoResponse.h"

namespace Features::Promos {

class Promo : public IProduct {
public:
    static constexpr const char* DEFAULT_PROMO_TEMPLATE = "SeasonalPromoDialog";

    ~Promo() override = default;
    Promo(const Promo&) = delete;
    Promo& operator=(const Promo&) = delete;

    // --- product -----------------------------------------------------------
    StoreProductKind IAPProductType() const override { return StoreProductKind::Consumable; }
    // The app-store product id (the reply's "sku").
    std::string productId() const override { return _response->sku; }
    // The backend's reference (the reply's "productId").
    std::string legacyProductId() const override { return _response->productId; }
    std::string referenceId() const { return _response->productId; }

    // --- identity ----------------------------------------------------------
    // "productId" when not empty, else the unique id in decimal.
    std::string GetReferenceName() const;
    bool ComparePromoByProductId(const std::string& id) const;
    std::string GetPromoUniqueId() const { return std::to_string(_response->promoUniqueId); }
    int32_t GetPromoId() const { return _response->GetPromoId(); }
    // Same run-time kind and reference name.
    bool Equals(const Promo* other) const;
    size_t GetHashCode() const;

    // --- saved state ---------------------------------------------------------
    PromoRepoState state() const;
    Engine::DateTime activatedDate() const;
    Engine::DateTime generatedDate() const;
    bool HadTriggered() const;
    void SetHadTriggered(bool triggered);
    // Stores the state; NEW stamps the generation date, ACTIVATED the activation date.
    void SetState(PromoRepoState state);
    bool IsNewOrDefault() const;
    // Not bought, not expired and purchasable; a fresh promo's first pass moves it to NEW.
    bool IsActive();
    bool HasShownLastChanceDialog = false;

    // --- timers --------------------------------------------------------------
    virtual Engine::TimeSpan GetTimeRemaining() const = 0;
    virtual bool IsExpired() const = 0;

    // --- price and purchase ------------------------------------------------
    UserDataCurrency GetPurchaseCurrencyType() const { return _response->purchaseCurrencyType(); }
    bool IsCurrencyTypeUSD() const { return GetPurchaseCurrencyType() == UserDataCurrency::USD; }
    double GetCurrencyCost() const { return _response->purchaseCost; }
    double GetPurchaseValueMultiplier() const { return _response->priceMultiplier; }
    bool ShouldShowPromo() const { return true; }
    bool IsFreePromo() const;
    // A game-currency cost the player can pay: finite and not negative.
    bool HasPayableCost() const;
    bool IsStoreInitialized() const;
    bool CanPromoBePurchased() const;
    bool HasReceipt() const;
    // Read from the current content mode's repository, not the promo's own.
    virtual bool HasBeenPurchasedBeforeInCurrentContentMode() const = 0;

    // --- contents, texts, art ------------------------------------------------
    const std::vector<ItemResponseData>& GetContentsList() const { return _response->contentsList; }
    int32_t MainItemCount() const { return _response->mainItemCount; }
    const std::map<int32_t, std::vector<int32_t>>& FallbackAssociations() const {
        return _response->FallbackAssociations;
    }
    std::string GetTitle() const { return _response->title; }
    std::string GetSubtitle() const { return _response->GetSubtitle(); }
    Engine::Color GetColor() const { return _response->color; }
    std::string Description2() const { return _response->description2; }
    std::string Description3() const { return _response->description3; }
    std::string Description4() const { return _response->description4; }
    std::string ValueTag() const { return _response->valueTag; }
    Engine::Color ValueTagColor() const { return _response->valueTagColor; }
    Engine::Color TimerColor() const { return _response->timerColor; }
    std::optional<std::string> PromoName() const { return _response->PromoName; }
    bool HasHeroImage() const { return !_response->heroImage.empty(); }
    bool IsHeroCostume() const { return _response->heroImage.find("Costume/") != std::string::npos; }
    // Where the hero and header art are: a bundle and an asset path; none without a name.
    struct ArtPath {
        std::string bundle;
        std::string path;
    };
    std::optional<ArtPath> HeroImagePath();
    std::optional<ArtPath> HeaderImagePath() const;
    // The costume's card name of a costume hero ("Costume/" removed); empty otherwise.
    std::string HeroCostumeName() const;
    bool ShouldFlipHeroImage = false;
    // The reply's template when that dialog exists, else "SeasonalPromoDialog".
    std::string PromoTemplate() const;

    const PromoResponse& response() const { return *_response; }
    const std::shared_ptr<PromoStatusRepository>& repository() const { return _repository; }

protected:
    Promo(std::shared_ptr<const PromoResponse> response, std::shared_ptr<PromoStatusRepository> repository);
    bool HasBeenPurchasedIn(bool global) const;

    std::shared_ptr<const PromoResponse> _response;
    std::shared_ptr<PromoStatusRepository> _repository;
};

class GlobalPromo final : public Promo {
public:
    GlobalPromo(std::shared_ptr<const GlobalPromoResponse> response,
                std::shared_ptr<PromoStatusRepository> repository);

    Engine::TimeSpan GetTimeRemaining() const override;
    // Never while NEW or DEFAULT; otherwise once the end date has passed.
    bool IsExpired() const override;
    bool HasBeenPurchasedBeforeInCurrentContentMode() const override { return HasBeenPurchasedIn(true); }
    Engine::DateTime GetStartDate() const { return _global->startDate; }
    Engine::DateTime GetEndDate() const { return _global->endDate; }
    int32_t GetPromoID() const { return _global->GetPromoId(); }

private:
    std::shared_ptr<const GlobalPromoResponse> _global;
};

// What the trigger rules read of a progress record.
struct PromoTriggerFacts {
    // Whether a business of that data name exists in the current content, and is built.
    std::function<bool(const std::string& businessName)> businessExists;
    std::function<bool(const std::string& businessName)> isBusinessBuilt;
    // Whether the current season has a goal target of that asset name, and it was activated.
    std::function<bool(const std::string& goalName)> goalTargetExists;
    std::function<bool(const std::string& goalName)> goalWasActivated;
    std::function<int32_t()> lastEventRewardThreshold;
};

}  // namespace Features::Promos

class SeasonPromo final : public Features::Promos::Promo {
public:
    static constexpr const char* BUILD_BUSINESS = "Build Business";
    static constexpr const char* GOAL_REACHED = "Goal Reached";
    static constexpr const char* MILESTONE_INDEX = "Milestone Index";

    SeasonPromo(std::shared_ptr<const Features::Promos::SeasonPromoResponse> response,
                std::shared_ptr<PromoStatusRepository> repository);

    // Zero before activation; never negative.
    Engine::TimeSpan GetTimeRemaining() const override;
    // Never before activation; otherwise once activation plus duration has passed.
    bool IsExpired() const override;
    bool HasBeenPurchasedBeforeInCurrentContentMode() const override { return HasBeenPurchasedIn(false); }

    const std::vector<Features::Promos::Trigger>& GetTriggers() const { return _season->triggers; }
    std::string PlotPointIntro() const { return _season->plotPointIntro; }
    bool MatchesBusinessTrigger(const std::string& businessName) const;
    bool MatchesGoalTrigger(const std::string& goalName,
                            const Features::Promos::PromoTriggerFacts& facts) const;
    bool MatchesMilestoneTrigger(int32_t milestoneIndex) const;
    // One trigger already satisfied is enough; a promo without triggers never is.
    bool IsTriggerCriteriaMet(const Features::Promos::PromoTriggerFacts& facts) const;
    bool IsPendingTriggeredActivation(const Features::Promos::PromoTriggerFacts& facts) const {
        return !IsTriggerCriteriaMet(facts);
    }

private:
    Engine::DateTime EndTime() const;

    std::shared_ptr<const Features::Promos::SeasonPromoResponse> _season;
};
