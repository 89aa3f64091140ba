#pragma once
// GoalTargetData: one goal of a season's goal chain: a single requirement
// (the first of its requirement fields that is set, in the order of
// GoalRequirement), a reward (a character, a crate, cards or a currency
// amount) and the texts that present it. The asset stores no progress: what
// the player has done is read through a GoalPlayerView, which the goal service
// answers from the player's state and the goal's track.
//
// Amounts read from the design data that are NaN, infinite or negative count
// as not set (logged once per read), so a broken goal is never claimable by
// accident and never pays a broken amount.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text/LocalizableString.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CrateType.h"
#include "data/records/DataReferences.h"
#include "data/records/EconomyEquationField.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Bundles.h"

class AbstractBusinessData;
class AbstractCharacterData;
class CrateData;
class GoalState;
class GoalTargetData;

// The requirement kinds, in the order the amount and the text test them.
enum class GoalRequirement : int32_t {
    None = 0,
    HoldCash,
    EarnCash,
    EarnDynamicCash,
    EarnLiquor,
    SpendLiquor,
    SpendZoltCoins,
    CollectCards,
    CollectFromRepeaters,
    BusinessLevel,
    BusinessesAtLevel,
    BusinessUpgrades,
    CharacterLevel,
    RepeaterLevel,
    CharactersAtLevel,
    RepeatersAtLevel,
    BusinessCardLevel,
    BusinessesAtCardLevel,
    CharacterUpgrades,
    RepeaterUpgrades,
    BuyAutoCollect,
    TotalCustomers,
    BuyCustomers,
    CollectFromBusiness,
    OwnBusiness,
    OpenCrates,
    CompleteTrades,
};

// Which track holds a goal and whether its chain has completed it: the goal
// service answers it.
class GoalTrackReader {
public:
    virtual ~GoalTrackReader() = default;
    virtual std::shared_ptr<GoalState> TrackOf(const GoalTargetData& goal) const = 0;
    virtual bool IsGoalComplete(const GoalTargetData& goal) const = 0;
};

// What a goal reads of the player: the boot answers it from the player's
// state, the tracks from the goal service it is handed to.
class GoalPlayerView {
public:
    // One of the player's businesses of the current content.
    struct BusinessState {
        const AbstractBusinessData* data = nullptr;
        bool built = false;
        bool purchased = false;
        bool autoCollect = false;
        int32_t level = 0;
        int32_t upgradeLevel = 0;
        int32_t collects = 0;
    };

    virtual ~GoalPlayerView() = default;
    virtual double CashBalance() const = 0;
    // The goal state of the track holding the goal; null when no track holds it.
    std::shared_ptr<GoalState> TrackOf(const GoalTargetData& goal) const {
        return tracks ? tracks->TrackOf(goal) : nullptr;
    }
    // Whether the goal's index is complete in its chain.
    bool IsGoalComplete(const GoalTargetData& goal) const { return tracks && tracks->IsGoalComplete(goal); }
    const GoalTrackReader* tracks = nullptr;

    virtual std::vector<BusinessState> Businesses() const = 0;
    // The level of an owned character or repeater; 0 when not owned.
    virtual int32_t CharacterLevel(const AbstractCharacterData& character) const = 0;
    // The levels of the owned characters (repeaters: true) of the content.
    virtual std::vector<int32_t> OwnedLevels(bool repeaters) const = 0;
    virtual double TotalCustomers() const = 0;
    // The UI text of the key (empty when it has none) and a name to show.
    virtual std::string Text(const std::string& key) const = 0;
    virtual std::string BusinessName(const AbstractBusinessData& business) const = 0;
    virtual std::string CharacterName(const AbstractCharacterData& character) const = 0;
    virtual std::string CurrencyName(UserDataCurrency currency) const = 0;
};

class GoalTargetData : public Engine::Asset {
public:
    using BusinessRef = Moorfield::Services::AssetManagement::AssetReferenceBusinessData;
    using CharacterRef = Moorfield::Services::AssetManagement::AssetReferenceAbstractCharacterData;
    using CrateRef = Moorfield::Services::AssetManagement::AssetReferenceCrateData;
    using CardsRef = Moorfield::Services::AssetManagement::AssetReferenceCardCrateItemData;

    // --- the design data ---
    double _cashRequired = 0;
    double _cashCollectRequired = 0;
    double _liquorCollectRequired = 0;
    double _spendLiquorRequired = 0;
    double _spendZoltCoinsRequired = 0;
    EconomyEquationField _dynamicCashCollectRequired;
    int32_t _dynamicCashDurationFallback = 0;
    double _cardsCollectRequired = 0;
    double _repeatersCollectionRequired = 0;
    BusinessRef _businessDataForLevelGoalAssetReference;
    int32_t _businessLevelToReach = 0;
    int32_t _numberOfBusinessLevelToReach = 0;
    CharacterRef _characterToUpgradeAssetReference;
    int32_t _characterCardLevelToReach = 0;
    int32_t _numberOFCharactersToUpgrade = 0;
    int32_t _numberOfCharacterUpgradesRequired = 0;
    CharacterRef _repeaterToUpgradeAssetReference;
    int32_t _repeaterCardLevelToReach = 0;
    int32_t _numberOFRepeatersToUpgrade = 0;
    int32_t _numberOfRepeaterUpgradesRequired = 0;
    BusinessRef _businessToUpgradeAssetReference;
    int32_t _businessCardLevelToReach = 0;
    int32_t _numberOFBusinessesToUpgrade = 0;
    int32_t _numberOfBusinessUpgradesRequired = 0;
    BusinessRef _businessToCollectAssetReference;
    int32_t _numberOfCollect = 0;
    BusinessRef _businessToOwnAssetReference;
    BusinessRef _businessToPurchaseAutoCollectAssetReference;
    int32_t _totalCustomersRequired = 0;
    int32_t _customersToPurchase = 0;
    CrateType _crateTypeToOpen = CrateType::None;
    int32_t _numberOfCratesToOpen = 0;
    int32_t _numberOfTradesRequired = 0;
    CharacterRef _rewardCharacterAssetReference;
    CrateRef _rewardCrateAssetReference;
    CardsRef _rewardAssetReference;
    UserDataCurrency _rewardCurrency = UserDataCurrency::None;
    EconomyEquationField _rewardAmount;
    Moorfield::Services::Localization::LocalizableString _overrideRequirementText;
    Moorfield::Services::Localization::LocalizableString _rewardDescription;
    double _previousCashValue = 0;

    // Set by the claim dialog when the reward character is already owned: the
    // claim gives its cards instead. Not saved.
    bool characterRewardIsCards = false;

    // --- resolved references (null when unset or missing) ---
    std::shared_ptr<AbstractBusinessData> businessDataForLevelGoal() const;
    std::shared_ptr<AbstractCharacterData> characterToUpgrade() const;
    std::shared_ptr<AbstractCharacterData> repeaterToUpgrade() const;
    std::shared_ptr<AbstractBusinessData> businessToUpgrade() const;
    std::shared_ptr<AbstractBusinessData> businessToCollect() const;
    std::shared_ptr<AbstractBusinessData> businessToOwn() const;
    std::shared_ptr<AbstractBusinessData> businessToPurchaseAutoCollect() const;
    std::shared_ptr<AbstractCharacterData> rewardCharacter() const;
    std::shared_ptr<CrateData> rewardCrate() const;

    // The requirement the amount (and, with forText, the text) reads; the
    // track's dynamic cash target decides whether the dynamic kind applies.
    GoalRequirement Requirement(const GoalPlayerView& player, bool forText = false) const;
    // The amount the requirement demands; the player's progress in `current`
    // (0 when no requirement applies).
    double GetRequiredAmount(const GoalPlayerView& player, double& current) const;
    bool CanClaimGoal(const GoalPlayerView& player) const;
    std::string GetRequirementText(const GoalPlayerView& player) const;

    bool hasReward() const;
    // The evaluated reward amount: a finite amount of at least 0, else 0 (logged).
    double RewardAmount() const;
    bool IsCompletedViaCredit(const GoalPlayerView& player) const;

    // A design amount that is NaN, infinite or negative reads as 0 (logged).
    double Safe(double amount, const char* field) const;

    static std::vector<Engine::FieldDescription> SerialisedFields();
};

// Registers GoalTargetData and its reference. Idempotent.
void RegisterGoalTargetDataTypes();

// "{0}" and "{1}" in the text replaced by the arguments.
std::string FormatGoalText(std::string text, const std::vector<std::string>& arguments);
