#pragma once
// Business: a business of the map. It produces cash in cycles on the game
// clock (TimerService): a built business starts a cycle, the cycle's trigger
// fires when the cycle length has passed, and the cash is then either waiting
// for the player's tap (a manual business) or booked at once (automatic
// collection, bought per business). An auto-collecting business whose cycle
// is 0.5 s or shorter accumulates cash instead and books it every 0.5 s.
//
// Buying customers raises the customer level; customer levels reach the
// season's breakpoints, whose unlock actions then run. Renovation perks,
// characters and costumes give the payout and timer-reduction multipliers
// from which the cycle payout and length are computed (both cached).
//
// Time that passes without the triggers firing (the game paused or closed,
// time skips, clock changes) is accounted for by the missed-cycle count, the
// idle cash and the repairs of stalled production (BusinessTimeAway.cpp).
//
// The saved keys carry a cycle across restarts; triggers, caches and
// subscriptions are runtime only and rebuilt on activation or on use.
//
// A cycle length that is not a positive finite number (a timer formula that
// failed) means no production: no cycle is armed, and no cash is counted.
//
// Threading: main thread only; the triggers call back from the game clock's
// frame update.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/TimerService.h"
#include "core/tasks/TaskManager.h"
#include "economy/business/AbstractBusiness.h"
#include "economy/records/BusinessData.h"
#include "economy/records/PlayerBusiness.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Lifetime.h"
#include "engine/Routine.h"
#include "engine/TimeSpan.h"

class EconomyProviderType;

class Business : public AbstractBusiness, public IPlayerBusiness {
    MOORFIELD_GSOBJECT(Business)
public:
    using Breakpoint = BusinessData::Breakpoint;
    using TriggerPtr = TimerService::TimerEventRequestPtr;

    static constexpr double MIN_COLLECTION_TIME = 0.5;
    static constexpr const char* PRODUCT_COMPLETE_PREFIX = "PRODUCT COMPLETE:";
    static constexpr const char* ON_COLLECTED_PREFIX = "ON COLLECTED ";
    static constexpr const char* UNLOCKED_BREAKPOINT_IDS_KEY = "unlockedBreakpointIDs";

    Business();
    ~Business() override;

    // How the economy knows businesses: the provider type "Business", whose
    // formula-visible property is the customer level "level".
    static const EconomyProviderType& ProviderType();

    // --- events ---
    Engine::OwnedEvent<Business, Business&> onProductionCompleted;
    Engine::OwnedEvent<Business, Business&, double> onCollected;
    Engine::OwnedEvent<Business, Business&> onAutoCollectPurchased;
    // Raised with the business's data by every business whose automatic
    // collection is bought, before it starts collecting (the map's traveller
    // starts visiting it).
    static inline Engine::OwnedEvent<Business, const BusinessData&> onAnyAutomationStarted;
    Engine::OwnedEvent<Business, Business&> onBusinessBuilt;
    // For the map panel; nothing raises them.
    Engine::OwnedEvent<Business> onShowBossEvent;
    Engine::OwnedEvent<Business> onRemoveBossEvent;
    Engine::OwnedEvent<Business, Business&, int32_t> onCustomersAdded;
    Engine::OwnedEvent<Business, Business&> onUpgradeMultiplierUpdated;
    Engine::OwnedEvent<Business, const Breakpoint&> onBreakpointReached;

    // --- saved keys of production ---
    // The map reads these for every panel every frame: each key's string is
    // made once, and each record keeps where its bag holds the key.
    bool isBuilt() {
        static const std::string key("isBuilt");
        return GetProperty<bool>(false, key, _isBuiltPlace);
    }
    bool hasAutoCollect() {
        static const std::string key("hasAutoCollect");
        return GetProperty<bool>(false, key, _hasAutoCollectPlace);
    }
    bool wasProductionTimeInUTC() {
        static const std::string key("wasProductionTimeInUTC");
        return GetProperty<bool>(false, key, _wasProductionTimeInUtcPlace);
    }
    // The start of the running cycle in the clock mode now in use; the
    // earliest date when no cycle runs.
    Engine::DateTime productionStartingTime();
    void SetProductionStartingTime(Engine::DateTime time);
    Engine::DateTime lastCollectionTime() {
        return GetProperty<Engine::DateTime>(Engine::DateTime(), "lastCollection");
    }
    int32_t numberOfCollect() { return GetProperty<int32_t>(0, "numberOfCollect"); }

    // --- production ---
    void Purchase() override;
    void Build(bool payInitialCost, bool debugTools);
    void StartProduction();
    bool IsProductionStartable();
    bool IsProducing();
    bool IsCashWaiting();
    void HandleProductionComplete();
    // Takes the waiting cycle's payout (or, automated, feeds the fast path).
    // With addCash the cash is booked here, through BookCash and its checks,
    // for every caller, manual or automated; returns what was booked (0 when
    // nothing was, or the wallet refused). Without it nothing is booked.
    double CollectProduction(bool addCash);
    // Buys the automation at the season's price. Refused, with a logged
    // error and nothing charged, when the price is not a valid amount or the
    // stored cash does not cover it; false when nothing was bought.
    bool PurchaseAutoCollect();
    void RegisterCollectionTrigger();
    void OnCollectionTriggerComplete();
    void UnRegisterTriggers();
    void ResetProductionStartTime(double offsetSeconds);
    void RecalculateProductionStartTime();
    // Completes the running cycle now.
    void SpeedUp();
    Engine::TimeSpan RemainingTimeBeforeCompletion() const;
    float ProductionCompletionPercent() const;
    double GetCurrentCashPerSecond();
    double GetPotentialCashPerSecond();
    const TriggerPtr& productionTrigger() const { return _timerCompletion; }
    const TriggerPtr& collectionTrigger() const { return _onCollectedTrigger; }
    double cachedOnCollectedAmount() const { return _cachedOnCollectedAmount; }

    void ActivateBusiness() override;
    void DeactivateBusiness() override;
    void ResetOnAscension() override;
    void ResetUserData() override;

    // --- customers and breakpoints ---
    // The bound data when it is a BusinessData; null otherwise.
    BusinessData* businessData() const;
    // Buys `quantity` customer levels for `cost` cash (the caller prices them).
    void AddCustomers(int32_t quantity, double cost);
    // The price of a customer level, multiplier 1.
    double GetLevelUpgradeCost(int32_t level, int32_t offset);
    // This business's breakpoints in the current season (empty without an entry).
    std::vector<Breakpoint> currentBreakpoints() const;
    std::vector<Breakpoint> unlockedBreakpoints();
    void AddUnlockedBreakpoint(const Breakpoint& breakpoint);
    void RemoveUnlockedBreakpoint(const Breakpoint& breakpoint);
    void UpdateBreakpoints();
    double GetBreakpointModifierForLevel(int32_t level) const;
    int32_t GetNumberOfCompletedBreakpoints(int32_t level) const;
    // The first current breakpoint still unreached; false when none is.
    bool GetNextBreakpoint(Breakpoint& next);
    float GetNextBreakpointProgressRatio(int32_t addedCustomers);
    float NextBreakpointProgressRatio() { return GetNextBreakpointProgressRatio(0); }
    float NextBreakpointProgressRatioWithAddedCustomers(int32_t addedCustomers);

    // --- multipliers ---
    void UpdateUpgradeMultipliers() override;
    double GetPayoutMultiplier(int32_t upgradeLevel) const;
    double GetPayoutMultiplier() { return GetPayoutMultiplier(cardUpgradeLevel()); }
    double GetTimerReductionMultiplier(int32_t upgradeLevel) const;
    double GetTimerReductionMultiplier() { return GetTimerReductionMultiplier(cardUpgradeLevel()); }
    double GetBusinessPayoutMultiplier(int32_t upgradeLevel) const;
    double GetBusinessTimerReductionMultiplier(int32_t upgradeLevel) const;
    // The payout multiplier with the named character at its previous level.
    double GetPayoutMultiplierPrevCharLevel(const std::string& characterDataName);
    double payoutMultiplier() const { return _payoutMultiplier; }
    double timerReductionMultiplier() const { return _timerReductionMultiplier; }
    double breakpointModifier() const { return _breakpointModifier; }
    int32_t nextBreakpointLevel() const { return _nextBreakpointLevel; }
    int32_t previousBreakpointLevel() const { return _previousBreakpointLevel; }

    // --- cycle values ---
    // Cycle length in seconds, cached.
    double GetTimerDuration(bool forceRecalculate = false);
    // Cash of one cycle, cached.
    double GetCurrentPayout();
    double RecalculateTimer();
    double RecalculateCurrentPayout();
    void HandleTimerDependencyChanged() { _isTimerEconomyDependencyDirty = true; }
    void HandlePayoutDependencyChanged() { _isCurrentPayoutEconomyDependencyDirty = true; }
    double GetPreviousCardUpgradeLevelPayout();
    // The cycle's cash with the named character at its previous level; 0 without a name.
    double GetPreviousCharacterUpgradeLevelPayout(const std::string* characterDataName);

    // --- time away ---
    // Whole cycles missed from the production start up to `finishingTime`,
    // split at the end of the ad bonus; capped by the return-ad maximum unless
    // `ignoreMaxTime`.
    void GetMissedCyclesInfos(Engine::DateTime finishingTime, double& cyclesWithBonus,
                              double& cyclesWithoutBonus, bool ignoreMaxTime);
    void AwardIdleCash(double cyclesWithBonus, double cyclesWithoutBonus);
    void CacheProductionStartingTime();
    void ResetCacheProductionStartingTime();
    void ResetCacheTime() { _cachedProductionStartingTime = Engine::DateTime(); }
    Engine::DateTime cachedProductionStartingTime() const { return _cachedProductionStartingTime; }
    void OnApplicationPause(bool paused);
    Engine::Routine UpdateAutomatedProductionTimer();
    void RearmAutomatedProductionTimer(double cycleLength);
    void SkipTime(double hours);
    void SimulateTime(int32_t seconds);
    void SimulateIdlePeriod();
    bool HasAutomatedBusinessStall();
    bool HasNonAutomatedBusinessStall();
    bool HasAutomatedBusinessTimeTravelled(Engine::DateTime cachedTime);
    void UnStallAutomatedBusiness();
    void UnStallNonAutomatedBusiness();
    void ResetTimerOnTimeChange();

    // Set by the player-data service once it computed this business's welcome-back reward.
    bool HasCalculatedWelcomeBackRewards = false;

    // --- what the player's records ask of it ---
    bool IsBuilt() override { return isBuilt(); }
    bool HasAutoCollect() override { return hasAutoCollect(); }
    bool HasBusinessData() override { return businessData() != nullptr; }
    double CurrentCashPerSecond() override { return GetCurrentCashPerSecond(); }
    double PotentialCashPerSecond() override { return GetPotentialCashPerSecond(); }
    int32_t Customers() override { return level(); }
    void SkipHours(double hours) override { SkipTime(hours); }
    void PerformBreakpointUnlockActions() override;
    void UndoBreakpointUnlockActions() override;
    void ResetProgress() override { ResetUserData(); }
    std::vector<Engine::Subscription> FollowCashPerSecondInputs(std::function<void()> changed) override;

private:
    // Where this record's bag holds the keys the map reads every frame.
    KeyPlace _isBuiltPlace;
    KeyPlace _hasAutoCollectPlace;
    KeyPlace _wasProductionTimeInUtcPlace;
    KeyPlace _isCashWaitingPlace;
    KeyPlace _productionStartingTimePlace;

    // Saved-key writes of production.
    void SetIsBuilt(bool value) { SetProperty(value, "isBuilt"); }
    void SetHasAutoCollect(bool value) { SetProperty(value, "hasAutoCollect"); }
    void SetLastCollectionTime(Engine::DateTime time) { SetProperty(time, "lastCollection"); }
    void SetIsCashWaiting(bool value) { SetProperty(value, "isCashWaiting"); }
    void SetNumberOfCollect(int32_t value) { SetProperty(value, "numberOfCollect"); }

    std::string ProductionTriggerId();
    std::string CollectionTriggerId();
    // Creates the production trigger, or amends the one there is.
    void ArmProductionTrigger(Engine::DateTime start, Engine::DateTime finish, bool repeating);
    // Books cash as production does: no analytics event, the data's collection
    // mode. False when nothing was booked (no player service, or a refused amount).
    bool BookCash(double amount);
    // An amount of cash this business may book: finite and not negative; else logged.
    bool IsBookable(double amount, const char* what);
    void AddCashWhileAway(double amount);
    bool IsAdBonusActive() const;
    void SubscribeCacheDependencies();
    void UnsubscribeCacheDependencies();
    void InvalidateTimerCache();
    void InvalidatePayoutCache();
    // The renovation bonuses' part of a multiplier.
    double RenovationMultiplier(UpgradePerkType type, int32_t upgradeLevel) const;
    // The whole multiplier: the renovation bonuses', then the characters' boosts
    // (BusinessBoosts); the character named *previousLevelOf counts its
    // previous level's payout multiplier.
    double ComputeMultiplier(UpgradePerkType type, int32_t upgradeLevel,
                             const std::string* previousLevelOf) const;
    void StopResumeTask();
    // The later of the saved cycle start and a start now (BusinessClock::StartNow).
    Engine::DateTime LaterStart();
    // The running cycle restarted at LaterStart, its trigger re-armed.
    void RestartAtTheLaterStart();

    // What the clock's callbacks ask before they touch this record: a trigger
    // may be called through a handle that outlives it.
    Engine::Lifetime _lifetime;
    TriggerPtr _timerCompletion;
    TriggerPtr _onCollectedTrigger;
    double _cachedOnCollectedAmount = 0;
    Engine::DateTime _lastCollectTime;

    // Time away.
    Engine::DateTime _cachedProductionStartingTime;
    bool _hasCalculatedOnPauseRewards = false;
    int32_t _collectionsAfterCached = 0;
    std::shared_ptr<Moorfield::Core::TaskManager::TaskState> _resumeTask;
    Engine::Subscription _pauseSubscription;

    // Multipliers and breakpoints.
    double _payoutMultiplier = 0;
    double _timerReductionMultiplier = 0;
    double _breakpointModifier = 0;
    int32_t _nextBreakpointLevel = 0;
    int32_t _previousBreakpointLevel = 0;

    // Cycle-length cache.
    double _cachedTimerDuration = -1;
    int32_t _cachedLevelForTimerDuration = -1;
    double _cachedTimerReductionMultiplierForTimerDuration = -1;
    bool _isTimerEconomyDependencyDirty = true;
    // Payout cache.
    double _cachedCurrentPayout = -1;
    int32_t _cachedLevelForCurrentPayout = -1;
    double _cachedCurrentPayoutMultiplier = -1;
    bool _isCurrentPayoutEconomyDependencyDirty = true;
    bool _isAdBonusActive = false;
    double _cachedBasePayout = -1;
    double _cachedBasePayoutBonus = -1;
    std::vector<Engine::Subscription> _timerDependencies;
    std::vector<Engine::Subscription> _payoutDependencies;
};
