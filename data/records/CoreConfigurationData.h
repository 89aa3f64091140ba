#pragma once
// The core configuration asset ("CoreSettings.asset"): the game's central
// tuning. Links and start-up settings, the business formulas, the per-rarity
// cost tables of upgrades and unlocks, the premium-currency prices of missing
// resources, HUD unlock rules, customer thresholds, number denominations,
// tutorial and story references, and the references to the art configuration
// and the card factories.
//
// The fields are listed once (MOORFIELD_CORE_CONFIGURATION_DATA); their stored
// names are those of the list, misspellings included. A field not in a stored
// asset keeps its default. Records this header cannot include are boxed (see
// data/RecordFields.h); the core library and the app shell include this header
// for the denominations and the timers.
//
// Look-ups return the asset's own records (never copies) or null. The
// presentation look-ups (images and currency names by content mode) are
// defined in data/CorePresentation.cpp.
//
// Threading: main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/IDenominations.h"
#include "data/records/BackendServiceCallTimeTuple.h"
#include "data/records/BusinessInfluence.h"
#include "data/records/ChestArt.h"
#include "data/records/CostRecords.h"
#include "data/records/CrateItemFallbackGenerator.h"
#include "data/records/CrateType.h"
#include "data/records/EconomyEquationField.h"
#include "data/records/IProgressData.h"
#include "data/records/ItemRarity.h"
#include "data/records/MissingResourceEquation.h"
#include "data/records/RandomCardWeightingConfigurationData.h"
#include "data/records/RecordFields.h"
#include "data/records/ScreenID.h"
#include "data/records/UpgradePerkType.h"
#include "data/records/UpgradeableType.h"
#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Bundles.h"
#include "engine/Routine.h"

// In data/records/Denomination.h.
struct Denomination;
class AbstractCharacterData;
class BusinessData;
class CostumeData;
class PlotPointSequenceData;
class DebugConfigurationData;
class DialogConfigurationData;
class ArtConfigurationData;
class CoreBlueprintFactories;
class CrateItemDataBase;
class CurrencySettings;
class EventSkin;
class EventThemeSettings;
class IBusinessSkin;
class RaritySettings;
class UILocalizationSettings;

namespace Moorfield::Services::AssetManagement {
class AssetReferenceAbstractCharacterData;
class AssetReferenceArtConfigurationData;
class AssetReferenceBlueprint;
class AssetReferenceSprite;
class AssetReferenceCoreBlueprintFactories;
class AssetReferenceCostumeData;
class AssetReferenceCrateItemFallbackGenerator;
class AssetReferenceDataAsset;
class AssetReferenceMaterial;
class AssetReferencePlotPointSequenceData;
class AssetReferencePlotPointDataList;
}  // namespace Moorfield::Services::AssetManagement

class CoreConfigurationData : public Engine::Asset, public IDenominations {
    using CharacterRef =
        Moorfield::Data::Boxed<Moorfield::Services::AssetManagement::AssetReferenceAbstractCharacterData>;
    using CostumeRef =
        Moorfield::Data::Boxed<Moorfield::Services::AssetManagement::AssetReferenceCostumeData>;
    using PlotPointRef =
        Moorfield::Data::Boxed<Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData>;
    using PlotPointRefs =
        std::vector<Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData>;
    using DataAssetRef =
        Moorfield::Data::Boxed<Moorfield::Services::AssetManagement::AssetReferenceDataAsset>;
    using PlotPointListRef =
        Moorfield::Data::Boxed<Moorfield::Services::AssetManagement::AssetReferencePlotPointDataList>;
    using MaterialRef = Moorfield::Data::Boxed<Moorfield::Services::AssetManagement::AssetReferenceMaterial>;
    using FallbackGeneratorRef = Moorfield::Data::Boxed<
        Moorfield::Services::AssetManagement::AssetReferenceCrateItemFallbackGenerator>;
    using ArtRef =
        Moorfield::Data::Boxed<Moorfield::Services::AssetManagement::AssetReferenceArtConfigurationData>;
    using FactoriesRef =
        Moorfield::Data::Boxed<Moorfield::Services::AssetManagement::AssetReferenceCoreBlueprintFactories>;
    using DebugData = Moorfield::Data::Boxed<DebugConfigurationData>;
    using DialogData = Moorfield::Data::Boxed<DialogConfigurationData>;
    using CostTable = std::vector<UpgradeCosts>;

// clang-format off
#define MOORFIELD_CORE_CONFIGURATION_DATA(F, H, P)                                                          \
    /* Links */                                                                                            \
    P(std::string, facebookUrl, ) P(std::string, twitterUrl, ) P(std::string, instagramUrl, )         \
    P(std::string, stageEmailSignupUrl, ) P(std::string, prodEmailSignupUrl, )                          \
    /* The e-mail sign-up page's key of its payload (shared with that page). */                          \
    P(std::string, emailSignupKey, )                                                                      \
    P(std::string, androidMoreGamesUrl, ) P(std::string, iOSMoreGamesUrl, )                             \
    P(std::string, pcMoreGamesUrl, )                                                                      \
    P(std::string, androidStoreUrl, ) P(std::string, iosStoreUrl, )                                     \
    P(std::string, privacyPolicyUrl, ) P(std::string, tosUrl, ) P(std::string, zenDeskRootUrl, )      \
    P(std::string, signUpUrl, )                                                                           \
    P(std::string, androidManageSubscriptionUrl, ) P(std::string, iOSManageSubscriptionUrl, )           \
    /* Start-up, terms and promo slots */                                                                  \
    F(float, _sceneSetupInputDelay, sceneSetupInputDelay, 2.0f)                                             \
    F(float, _maxServerTimeDifferenceSeconds, maxServerTimeDifferenceSeconds, 0.0f)                         \
    F(bool, _showExplicitTOSDialog, showExplicitTOSDialog, true)                                            \
    H(CharacterRef, _tosDialogCharacter1, )                                                               \
    H(CharacterRef, _tosDialogCharacter2, )                                                               \
    F(int32_t, _tosVersion, tosVersion, 0)                                                                  \
    F(int32_t, _newsForceViewMinimumSeason, newsForceViewMinimumSeason, 0)                                  \
    F(int32_t, _promoSlotCount, PromoSlotCount, 1)                                                          \
    F(float, _promoSlotSpace, PromoSlotSpace, 0.0f)                                                         \
    F(float, _promoSlotMoveAnimationDuration, PromoSlotMoveAnimationDuration, 1.0f)                         \
    /* Nested configuration assets and fallback generators */                                              \
    H(DebugData, _debugConfigurationData, )                                                               \
    H(DialogData, _dialogConfigurationData, )                                                             \
    H(FallbackGeneratorRef, _crateItemFallbackGenerator, )                                                \
    F(CrateItemFallbackGenerator, _eventRewardsCrateItemFallbackGenerator,                                  \
      eventRewardsCrateItemFallbackGenerator, )                                                           \
    F(CrateItemFallbackGenerator, _leaderboardCrateItemFallbackGenerator,                                   \
      leaderboardCrateItemFallbackGenerator, )                                                            \
    F(CrateItemFallbackGenerator, _seasonPassFreeTrackItemFallbackGenerator,                                \
      seasonPassFreeTrackItemFallbackGenerator, )                                                         \
    F(CrateItemFallbackGenerator, _seasonPassPaidTrackItemFallbackGenerator,                                \
      seasonPassPaidTrackItemFallbackGenerator, )                                                         \
    /* Business formulas and upgrade animation */                                                          \
    P(EconomyEquationField, businessPayout, ) P(EconomyEquationField, businessTimer, )                  \
    P(EconomyEquationField, businessUpgradeCost, )                                                        \
    F(float, _businessUpgradeAnimationSpeedMultipler, BusinessUpgradeAnimationSpeedMultipler, 2.0f)         \
    F(float, _businessUpgradeAnimationSpeedMinSeason, BusinessUpgradeAnimationSpeedMinSeason, 6.0f)         \
    /* Art, factories and backup reward */                                                                 \
    H(ArtRef, _artConfigurationData, )                                                                    \
    H(FactoriesRef, _coreBlueprintFactories, )                                                            \
    H(DataAssetRef, _backupCrateReward, )                                                                 \
    P(MaterialRef, grayScale, )                                                                           \
    /* Timers and backend */                                                                               \
    F(float, _maxGamePauseTime, maxGamePauseTime, 86400.0f)                                                 \
    F(float, _businessStallTelvarEventInterval, BusinessStallTelvarEventInterval, 120.0f)                   \
    F(BackendServiceCallTimeTuple, _serviceCallTimeTuple, serviceCallTimeTuple, )                         \
    F(float, _leaderboardRefreshTime, leaderboardRefreshTime, 20.0f)                                        \
    /* Costume and collectors tutorials */                                                                 \
    F(int32_t, _minSeasonForCostumes, minSeasonForCostumes, 6)                                              \
    F(bool, _isCostumeEnabledOnProd, isCostumeEnabledOnProd, false)                                         \
    H(CostumeRef, _ftueCostumeData, )                                                                     \
    H(PlotPointRef, _costumesFTUEData, )                                                                  \
    F(int32_t, _minSeasonForCollectorsTutorial, minSeasonForCollectorsTutorial, 7)                          \
    F(int32_t, _seasonPassStartSeasonIndex, seasonPassStartSeasonIndex, 6)                                  \
    F(bool, _isCollectorsTutorialEnabled, isCollectorsTutorialEnabled, false)                               \
    H(PlotPointRef, _collectorsFTUEData, )                                                                \
    H(PlotPointRef, _collectorsUnlockFTUEData, )                                                          \
    /* Story scenes and promo folders */                                                                   \
    F(PlotPointRefs, _promoPlotPointSequenceData, promoPlotPointSequenceData, )                           \
    H(PlotPointListRef, _seasonPassPlotPoints, )                                                          \
    F(std::string, _heroImageFolderPath, HeroImageFolderPath, )                                           \
    F(std::string, _headerImageFolderPath, HeaderImageFolderPath, )                                       \
    F(std::string, _promoTemplateFolderPath, PromoTemplateFolderPath, )                                   \
    /* Premium-currency prices of missing resources */                                                     \
    H(MissingResourceEquation, _businessCardZoltcoinCost, )                                               \
    H(MissingResourceEquation, _commonCharacterCardZoltcoinCost, )                                        \
    H(MissingResourceEquation, _rareCharacterCardZoltcoinCost, )                                          \
    H(MissingResourceEquation, _epicCharacterCardZoltcoinCost, )                                          \
    H(MissingResourceEquation, _legendaryCharacterCardZoltcoinCost, )                                     \
    H(MissingResourceEquation, _commonRepeaterCardZoltcoinCost, )                                         \
    H(MissingResourceEquation, _rareRepeaterCardZoltcoinCost, )                                           \
    H(MissingResourceEquation, _epicRepeaterCardZoltcoinCost, )                                           \
    H(MissingResourceEquation, _legendaryRepeaterCardZoltcoinCost, )                                      \
    H(MissingResourceEquation, _costumeCardZoltcoinCost, )                                                \
    H(MissingResourceEquation, _liquorZoltcoinCost, )                                                     \
    /* Progression tables */                                                                               \
    H(std::vector<HudButtonSettings>, _hudButtonSettings, )                                               \
    H(std::vector<CharacterUnlockCardReward>, _unlockedCharacterCardRewards, )                            \
    H(RandomCardWeightingConfigurationData, _mainGameRandomCardWeightingConfiguration, )                  \
    H(RandomCardWeightingConfigurationData, _eventRandomCardWeightingConfiguration, )                     \
    H(CostTable, _commonBusinessUpgradeCosts, ) H(CostTable, _rareBusinessUpgradeCosts, )               \
    H(CostTable, _epicBusinessUpgradeCosts, )                                                             \
    H(CostTable, _commonCharacterUpgradeCosts, ) H(CostTable, _rareCharacterUpgradeCosts, )             \
    H(CostTable, _epicCharacterUpgradeCosts, ) H(CostTable, _legendaryCharacterUpgradeCosts, )          \
    H(CostTable, _commonRepeaterUpgradeCosts, ) H(CostTable, _rareRepeaterUpgradeCosts, )               \
    H(CostTable, _epicRepeaterUpgradeCosts, ) H(CostTable, _legendaryRepeaterUpgradeCosts, )            \
    H(CostTable, _costumeUpgradeCosts, )                                                                  \
    H(RarityImpulseBuyUpgradeSettings, _characterImpulseBuyUpgradeSettings, )                             \
    H(RarityImpulseBuyUpgradeSettings, _repeaterImpulseBuyUpgradeSettings, )                              \
    H(RarityImpulseBuyUpgradeSettings, _costumeImpulseBuyUpgradeSettings, )                               \
    H(RarityImpulseBuyUpgradeSettings, _businessImpulseBuyUpgradeSettings, )                              \
    H(RarityUnlockCosts, _characterUnlockCosts, )                                                         \
    H(RarityUnlockCosts, _repeaterUnlockCosts, )                                                          \
    H(std::vector<CustomerThresholds>, _customerAppearanceThresholds, )                                   \
    H(std::vector<Denomination>, _denominations, )                                                        \
    /* Remaining settings */                                                                               \
    H(int32_t, _upsellDialogSeasonActivate, 3)                                                              \
    F(int32_t, _minSeasonForGameServicePrompt, minSeasonForGameServicePrompt, 2)                            \
    F(double, _hackAddedCashWhenAt0Cash, hackAddedCashWhenAt0Cash, 550000.0)
    // clang-format on
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_CORE_CONFIGURATION_DATA)
    friend struct UpgradeCostTableChoice;

public:
    CoreConfigurationData();
    ~CoreConfigurationData() override;
    CoreConfigurationData(const CoreConfigurationData&);
    CoreConfigurationData& operator=(const CoreConfigurationData&);

    // The keys of the remote weighting settings of the two worlds.
    static constexpr const char* kMainGameCardWeightingKey = "CardWeightingMaingame";
    static constexpr const char* kEventCardWeightingKey = "CardWeightingEvent";

    const std::string& platformStoreUrl() const {
        return androidStoreUrl;
    }

    // Properties over references: the loaded asset (loaded on first use), or null.
    std::shared_ptr<AbstractCharacterData> tosDialogCharacter1() const;
    std::shared_ptr<AbstractCharacterData> tosDialogCharacter2() const;
    std::shared_ptr<CrateItemFallbackGenerator> crateItemFallbackGenerator() const;
    std::shared_ptr<ArtConfigurationData> artConfigurationData() const;
    std::shared_ptr<CoreBlueprintFactories> coreBlueprintFactories() const;
    std::shared_ptr<CostumeData> ftueCostumeData() const;
    std::shared_ptr<PlotPointSequenceData> costumesFTUEData() const;
    std::shared_ptr<PlotPointSequenceData> collectorsFTUEData() const;
    std::shared_ptr<PlotPointSequenceData> collectorsUnlockFTUEData() const;
    // The reference itself, not loaded.
    const Moorfield::Services::AssetManagement::AssetReferenceDataAsset& backupCrateReward() const;
    // The season pass's story scene whose asset name (file name without
    // folders and extension) is `assetName`, from the season pass's list of
    // scenes, which is loaded on first use; null when the list or the scene is
    // missing. The Has form loads no scene.
    std::shared_ptr<PlotPointSequenceData> GetSeasonPassPlotPointByName(std::string_view assetName) const;
    bool HasSeasonPassPlotPointWithName(std::string_view assetName) const;
    const DebugConfigurationData& debugConfigurationData() const {
        return *_debugConfigurationData;
    }
    const DialogConfigurationData& dialogConfigurationData() const {
        return *_dialogConfigurationData;
    }
    const std::vector<HudButtonSettings>& hudButtonSettings() const {
        return _hudButtonSettings;
    }
    const std::vector<CustomerThresholds>& customerAppearanceThresholds() const {
        return _customerAppearanceThresholds;
    }
    const std::vector<Denomination>& denominations() const {
        return _denominations;
    }
    bool artConfigurationLoaded() const {
        return _artConfigurationLoaded;
    }

    // The running event balance's value (`eventValue`; 0 without an event
    // balance) in the TimeLimitedEvent mode, this asset's in Permanent, 0 in
    // any other mode.
    int32_t upsellDialogSeasonActivate(UserDataContent contentMode, std::optional<int32_t> eventValue) const;

    // --- cost look-ups ---
    // The cost row of `upgradeLevel` (0-based) in the table of that rarity and
    // kind; null when there is no table or the level is outside it.
    const UpgradeCosts* GetUpgradeCostsByRarity(ItemRarity rarity, int32_t upgradeLevel,
                                                UpgradeableType upgradeableType) const;
    // The length of that table; 0 without one.
    int32_t GetMaxNumberOfUpgrades(ItemRarity rarity, UpgradeableType upgradeableType) const;
    // Whether missing cards (liquor) may be bought during the upgrade of that
    // item. A kind or rarity outside the tables throws
    // Engine::NotImplementedException.
    bool CanImpulseBuyCardsForUpgrade(const IProgressData& progressData) const;
    bool CanImpulseBuySoftCurrencyForUpgrade(const IProgressData& progressData) const;
    // The unlock cost of a character or repeater of its rarity; null for a
    // rarity without one. Any other kind throws Engine::NotImplementedException.
    const UnlockCosts* GetUnlockCostsByRarity(const IProgressData& characterData) const;
    // The cards granted with a newly unlocked character; 0 for none or no match.
    int32_t GetCardRewardForUnlockedCharacter(const IProgressData* characterData) const;
    // The weighting of a rarity in a world (the remote configuration's
    // settings, which the caller passes, when enabled); none outside Permanent
    // and TimeLimitedEvent.
    std::optional<RandomCardWeighting> GetRandomContentSpecificCardWeighting(
        ItemRarity rarity, UserDataContent contentMode,
        const RandomCardWeightingConfigurationData::RemoteSettings& remote = {}) const;
    // Premium-currency prices of missing cards and liquor (unrounded).
    double GetMissingBusinessCardZoltcoinCost(int32_t missingCards) const;
    double GetMissingCommonCharacterCardZoltcoinCost(int32_t missingCards) const;
    double GetMissingRareCharacterCardZoltcoinCost(int32_t missingCards) const;
    double GetMissingEpicCharacterCardZoltcoinCost(int32_t missingCards) const;
    double GetMissingLegendaryCharacterCardZoltcoinCost(int32_t missingCards) const;
    double GetMissingCommonRepeaterCardZoltcoinCost(int32_t missingCards) const;
    double GetMissingRareRepeaterCardZoltcoinCost(int32_t missingCards) const;
    double GetMissingEpicRepeaterCardZoltcoinCost(int32_t missingCards) const;
    double GetMissingLegendaryRepeaterCardZoltcoinCost(int32_t missingCards) const;
    double GetMissingCostumeCardZoltcoinCost(int32_t missingCards) const;
    double GetMissingLiquorZoltcoinCost(double missingLiquor) const;

    // --- progression look-ups ---
    // How many thresholds the business level has reached, counted in order up
    // to the first one above it.
    int32_t GetCustomerLevel(int32_t businessLevel) const;
    // The localized short or long name of entry `index`; "??" for a negative
    // index or one at or past the end of the list.
    std::string GetDenomination(int32_t index, bool shortForm) const override;
    // Whether the HUD button of a screen may be enabled for a player in
    // `seasonIndex` with `completedGoals` completed goals.
    bool CanHudButtonBeEnabled(ScreenID screenId, int32_t seasonIndex, int32_t completedGoals,
                               UserDataContent contentMode) const;
    // The unlock season of a screen's HUD button; -1 when none is listed.
    int32_t GetHudButtonUnlockSeason(ScreenID screenId) const;

    // --- presentation look-ups ---
    // The art configuration's members of the same names, through the loaded art
    // configuration; null while it is not loaded. References are returned as
    // references (the caller loads the image).
// clang-format off
#define MOORFIELD_CORE_FORWARDED_BLUEPRINTS(X) \
    X(floatingFingerAssetReference) X(dimScreenAssetReference) X(crateCardRevealBlueprint)
#define MOORFIELD_CORE_FORWARDED_SPRITES(X)                                                                    \
    X(buyButtonEnabledIcon) X(buyButtonDisabledIcon) X(rarityBackingSprite) X(timedTrunkIcon)                \
    X(genericCardIcon) X(timerCrateClosedIcon) X(timerCrateOpenenIcon) X(bronzeCrateClosedIcon)               \
    X(bronzeCrateOpenedIcon) X(silverCrateClosedIcon) X(silverCrateOpenedIcon) X(goldCrateClosedIcon)         \
    X(goldCrateOpenedIcon) X(legendaryCrateClosedIcon) X(legendaryCrateOpenedIcon) X(promoCrateOpenedIcon)    \
    X(promoCrateClosedIcon) X(allBusinessesIconSmall) X(allBusinessesIconLarge) X(allCharactersIconSmall)     \
    X(allCharactersIconLarge) X(costumeIconLarge) X(fuckOffIcon) X(timerReductionPerkIcon)                    \
    X(discountPerkIcon) X(tapPowerPerkIcon) X(tradeIconSmall) X(tradeIconLarge) X(starImageActive)            \
    X(starImageInactive) X(globalPromoForeground) X(globalPromoEventForeground) X(seasonalPromoTitleSprite)   \
    X(seasonalGlobalPromoTitleSprite) X(eventGlobalPromoTitleSprite)
// clang-format on
#define MOORFIELD_CORE_FORWARDED_BLUEPRINT(name) \
    const Moorfield::Services::AssetManagement::AssetReferenceBlueprint* name() const;
#define MOORFIELD_CORE_FORWARDED_SPRITE(name) \
    const Moorfield::Services::AssetManagement::AssetReferenceSprite* name() const;
    MOORFIELD_CORE_FORWARDED_BLUEPRINTS(MOORFIELD_CORE_FORWARDED_BLUEPRINT)
    MOORFIELD_CORE_FORWARDED_SPRITES(MOORFIELD_CORE_FORWARDED_SPRITE)
#undef MOORFIELD_CORE_FORWARDED_BLUEPRINT
#undef MOORFIELD_CORE_FORWARDED_SPRITE
    const std::vector<RaritySettings>* characterRaritySettings() const;
    const std::vector<RaritySettings>* repeaterRaritySettings() const;
    const std::vector<RaritySettings>* costumeRaritySettings() const;
    const RaritySettings* businessRaritySettings() const;
    const RaritySettings* shardRaritySettings() const;
    const CurrencySettings* zoltcoinCurrencySettings() const;
    const CurrencySettings* liquorCurrencySettings() const;
    const CurrencySettings* cashCurrencySettings() const;

    using Sprite = std::shared_ptr<Engine::Sprite>;
    Sprite characterUnlockCardBacking() const;

    // The mode-dependent look-ups take the event look from the running event's
    // theme (`eventTheme`) in TimeLimitedEvent and the permanent look from the
    // art configuration in Permanent; any other mode gives none. The caller
    // gives the mode (the player's, as the game data answers by it).
    Sprite GetChestIconForType(CrateDialogChestArt chestArt, bool closed) const;
    // The currency's name in upper case: the event skin's alternative in
    // TimeLimitedEvent, else the UI texts' name; None and USD give their own names.
    std::string GetCurrencyNameFromCurrency(UserDataCurrency currency, UserDataContent contentMode,
                                            const EventSkin* eventSkin,
                                            const UILocalizationSettings* texts) const;
    Sprite GetCurrencySpriteFromCurrency(UserDataCurrency currency, UserDataContent contentMode,
                                         const EventThemeSettings* eventTheme) const;
    Sprite GetAltCurrencySpriteFromCurrency(UserDataCurrency currency, UserDataContent contentMode,
                                            const EventThemeSettings* eventTheme) const;
    // `businessSkin` is the skin of `businessData` (the game data's GetSkin).
    // None throws Engine::NotImplementedException.
    Sprite GetInfluenceIcon(BusinessInfluence influence, const BusinessData* businessData,
                            const IBusinessSkin* businessSkin) const;
    Sprite GetIconBasedOnUpgradePerkType(UpgradePerkType perkType, UserDataCurrency currency,
                                         UserDataContent contentMode,
                                         const EventThemeSettings* eventTheme) const;
    // A kind outside the four throws Engine::NotImplementedException.
    Sprite GetPanelBackingForRarity(UpgradeableType type, ItemRarity rarity) const;
    Sprite GetCardBackingForRarity(UpgradeableType type, ItemRarity rarity, UserDataContent contentMode,
                                   const EventThemeSettings* eventTheme) const;
    Sprite GetCardBackingMiniForRarity(UpgradeableType type, ItemRarity rarity, UserDataContent contentMode,
                                       const EventThemeSettings* eventTheme) const;
    Sprite GetPermanentModeCardBackingForRarity(UpgradeableType type, ItemRarity rarity) const;
    Sprite GetPermanentModeCardBackingMiniForRarity(UpgradeableType type, ItemRarity rarity) const;
    Sprite GetCardBackingForShards() const;
    Sprite GetCharacterCardBackingForCrateType(CrateType crateType) const;
    Sprite GetCharacterCardBackingMiniForCrateType(CrateType crateType) const;
    Sprite GetPanelBackingForBusinesses() const;
    Sprite GetCardBackingForBusinesses(UserDataContent contentMode,
                                       const EventThemeSettings* eventTheme) const;
    Sprite GetCardBackingMiniForBusinesses(UserDataContent contentMode,
                                           const EventThemeSettings* eventTheme) const;
    Sprite GetCardBackingForCurrency(UserDataCurrency currency, UserDataContent contentMode,
                                     const EventThemeSettings* eventTheme) const;
    Sprite GetCardBackingForCrateItemData(const CrateItemDataBase* item, UserDataContent contentMode,
                                          const EventThemeSettings* eventTheme) const;
    Sprite GetCardBackingMiniForCrateItemData(const CrateItemDataBase* item, UserDataContent contentMode,
                                              const EventThemeSettings* eventTheme) const;

    // Loads the art configuration and has it preload its art; the handle of the
    // started task.
    Engine::RoutineHandle PreloadAssets();

    // The registered type, its records and every configuration asset of the
    // game data. Idempotent.
    static void RegisterTypes();

private:
    static Engine::Routine PreloadRoutine(CoreConfigurationData* self, Engine::LifetimeWatch alive);
    const RarityImpulseBuyUpgradeSettings& ImpulseBuySettingsFor(UpgradeableType type) const;
    const std::vector<UpgradeCosts>* UpgradeCostTable(ItemRarity rarity, UpgradeableType type) const;
    const RaritySettings* RaritySettingsFor(UpgradeableType type, ItemRarity rarity) const;
    Sprite CrateItemBacking(const CrateItemDataBase* item, UserDataContent contentMode,
                            const EventThemeSettings* eventTheme, bool mini) const;

    bool _artConfigurationLoaded = false;
    Moorfield::Data::OwnLifetime _life;
};
