// The field descriptions and the registration of every configuration asset of
// the game data and of the records they hold.

#include "data/records/ArtConfigurationData.h"
#include "data/records/ArtRecords.h"
#include "data/records/BackendServiceCallTimeTuple.h"
#include "data/records/Blueprint.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreBlueprintFactories.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CoreFieldCodecs.h"
#include "data/records/CostRecords.h"
#include "data/records/DataLists.h"
#include "data/records/DataReferences.h"
#include "data/records/Denomination.h"
#include "data/records/EconomyEquationField.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/MapConfigurationData.h"
#include "data/records/MissingResourceEquation.h"
#include "data/records/NotificationData.h"
#include "data/records/PromoConfigurationData.h"
#include "data/records/PromoData.h"
#include "data/records/PurchaseConfigurationData.h"
#include "data/records/RandomCardWeightingConfigurationData.h"
#include "data/records/RandomCardWeightingSettings.h"
#include "data/records/SocialConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/StorePurchaseData.h"
#include "data/records/UILocalizationSettings.h"
#include "data/records/UpgradeCostsConfigurationData.h"

// Each line pairs a class with its field-list macro. RaritySettings, CurrencySettings and
// CoreBlueprintFactories pass the same macro to MOORFIELD_RECORD_MEMBERS in their headers, so one
// list feeds both the members and the description, and a field is added in one place.
MOORFIELD_RECORD_DESCRIBE(UpgradeCosts, MOORFIELD_UPGRADE_COSTS)
MOORFIELD_RECORD_DESCRIBE(UnlockCosts, MOORFIELD_UNLOCK_COSTS)
MOORFIELD_RECORD_DESCRIBE(RarityUnlockCosts, MOORFIELD_RARITY_UNLOCK_COSTS)
MOORFIELD_RECORD_DESCRIBE(ShardUpgradeCosts, MOORFIELD_SHARD_UPGRADE_COSTS)
MOORFIELD_RECORD_DESCRIBE(ImpulseBuyUpgradeSettings, MOORFIELD_IMPULSE_BUY_UPGRADE_SETTINGS)
MOORFIELD_RECORD_DESCRIBE(RarityImpulseBuyUpgradeSettings, MOORFIELD_RARITY_IMPULSE_BUY_UPGRADE_SETTINGS)
MOORFIELD_RECORD_DESCRIBE(CustomerThresholds, MOORFIELD_CUSTOMER_THRESHOLDS)
MOORFIELD_RECORD_DESCRIBE(RandomCardWeighting, MOORFIELD_RANDOM_CARD_WEIGHTING)
MOORFIELD_RECORD_DESCRIBE(HudButtonSettings, MOORFIELD_HUD_BUTTON_SETTINGS)
MOORFIELD_RECORD_DESCRIBE(CharacterUnlockCardReward, MOORFIELD_CHARACTER_UNLOCK_CARD_REWARD)
MOORFIELD_RECORD_DESCRIBE(MissingResourceEquation, MOORFIELD_MISSING_RESOURCE_EQUATION)
MOORFIELD_RECORD_DESCRIBE(Denomination, MOORFIELD_DENOMINATION)
MOORFIELD_RECORD_DESCRIBE(RaritySettings, MOORFIELD_RARITY_SETTINGS)
MOORFIELD_RECORD_DESCRIBE(CurrencySettings, MOORFIELD_CURRENCY_SETTINGS)
MOORFIELD_RECORD_DESCRIBE(CoreBlueprintFactories, MOORFIELD_CORE_BLUEPRINT_FACTORIES)

void RegisterCostRecordTypes() {
    // The lambda runs on the first call only, because it initialises a function-local static;
    // later calls skip it. The value itself has no meaning, and the cast to void below merely
    // keeps it from counting as unused.
    static const bool once = [] {
        using Engine::Fields;
        // Element type of the upgrade tables, which CoreConfigurationData::GetUpgradeCostsByRarity
        // indexes by upgrade level.
        Fields::Register<UpgradeCosts>("UpgradeCosts", UpgradeCosts::SerialisedFields());
        Fields::Register<UnlockCosts>("UnlockCosts", UnlockCosts::SerialisedFields());
        // Groups the UnlockCosts of the common, rare, epic and legendary rarities.
        // GetUnlockCostsByRarity first picks the repeater or the character group and then the
        // rarity inside it.
        Fields::Register<RarityUnlockCosts>("RarityUnlockCosts", RarityUnlockCosts::SerialisedFields());
        Fields::Register<ShardUpgradeCosts>("ShardUpgradeCosts", ShardUpgradeCosts::SerialisedFields());
        // Holds the settings of a single rarity, of which the impulse-buy checks read the two
        // flags cards and liquor.
        Fields::Register<ImpulseBuyUpgradeSettings>("ImpulseBuyUpgradeSettings",
                                                    ImpulseBuyUpgradeSettings::SerialisedFields());
        // Groups the settings above by rarity; CoreConfigurationData keeps one such group each for
        // businesses, characters, costumes and repeaters.
        Fields::Register<RarityImpulseBuyUpgradeSettings>(
            "RarityImpulseBuyUpgradeSettings", RarityImpulseBuyUpgradeSettings::SerialisedFields());
        // GetCustomerLevel walks these in stored order and stops at the first threshold above the
        // business level, so the order of the stored list is part of its meaning.
        Fields::Register<CustomerThresholds>("CustomerThresholds", CustomerThresholds::SerialisedFields());
        // GetRandomContentSpecificCardWeighting hands its caller a copy of one of these.
        Fields::Register<RandomCardWeighting>("RandomCardWeighting", RandomCardWeighting::SerialisedFields());
        // Found by screen id; when two entries share an id, the look-ups use the first.
        Fields::Register<HudButtonSettings>("HudButtonSettings", HudButtonSettings::SerialisedFields());
        // Searched by rarity, again with the first match deciding the card count.
        Fields::Register<CharacterUnlockCardReward>("CharacterUnlockCardReward",
                                                    CharacterUnlockCardReward::SerialisedFields());
        return true;
    }();
    (void)once;
}

void RegisterLeaderboardRecordTypes() {
    static const bool once = [] {
        using Engine::Fields;
        // LayoutPadding has no field-list macro here: the four sides are listed by hand with
        // member pointers, so a further side would need its own entry to be registered.
        Fields::Register<LayoutPadding>(
            "LayoutPadding",
            {Fields::Field("left", &LayoutPadding::left), Fields::Field("right", &LayoutPadding::right),
             Fields::Field("top", &LayoutPadding::top), Fields::Field("bottom", &LayoutPadding::bottom)});
        return true;
    }();
    (void)once;
}

namespace Moorfield::Services::AssetManagement {

// Called by CoreConfigurationData::RegisterTypes ahead of the records and assets that hold
// references, and guarded by its own static so that other callers may run it first.
void RegisterConfigurationReferenceTypes() {
    static const bool once = [] {
        // These four calls cover the shared reference kinds, blueprints, store records and promo
        // types, and they run before the typed references below. Keep new prerequisites in this
        // group.
        RegisterAssetReferenceTypes();
        RegisterBlueprintTypes();
        RegisterStoreRecordTypes();
        RegisterPromoDataTypes();
        // The string spells the class name by hand, so a class added with MOORFIELD_DATA_REFERENCE
        // also needs a line here. BusinessData is only forward declared in the references header;
        // that is enough because a reference knows its target by registered name.
        RegisterReferenceType<AssetReferenceBusinessData>("AssetReferenceBusinessData");
        RegisterReferenceType<AssetReferenceAbstractCharacterData>("AssetReferenceAbstractCharacterData");
        RegisterReferenceType<AssetReferenceCostumeData>("AssetReferenceCostumeData");
        // The one class in this list written out by hand instead of by macro. It adds
        // assetWithoutCaching, which takes the loaded asset, calls Unload on the reference and
        // returns the shared pointer it took.
        RegisterReferenceType<AssetReferencePlotPointSequenceData>("AssetReferencePlotPointSequenceData");
        RegisterReferenceType<AssetReferencePlotPointTemplate>("AssetReferencePlotPointTemplate");
        RegisterReferenceType<AssetReferenceDynamicTradeData>("AssetReferenceDynamicTradeData");
        RegisterReferenceType<AssetReferenceCrateData>("AssetReferenceCrateData");
        RegisterReferenceType<AssetReferenceCrateItemFallbackGenerator>(
            "AssetReferenceCrateItemFallbackGenerator");
        RegisterReferenceType<AssetReferenceCrateBlueprintFactory>("AssetReferenceCrateBlueprintFactory");
        RegisterReferenceType<AssetReferenceCrateStackBlueprintFactory>(
            "AssetReferenceCrateStackBlueprintFactory");
        RegisterReferenceType<AssetReferenceMapPanelBlueprintList>("AssetReferenceMapPanelBlueprintList");
        RegisterReferenceType<AssetReferenceStorePurchaseData>("AssetReferenceStorePurchaseData");
        RegisterReferenceType<AssetReferenceZoltCoinsCardData>("AssetReferenceZoltCoinsCardData");
        RegisterReferenceType<AssetReferenceTimeSkipCardData>("AssetReferenceTimeSkipCardData");
        // The target cannot be read off the name here: this reference points to
        // StoreLiquorCardData, and AssetReferenceFirstTimeBuyerPackData points to
        // FirstTimeBuyerPackCardData.
        RegisterReferenceType<AssetReferenceLiquorCardData>("AssetReferenceLiquorCardData");
        RegisterReferenceType<AssetReferenceFirstTimeBuyerPackData>("AssetReferenceFirstTimeBuyerPackData");
        RegisterReferenceType<AssetReferenceSubscriptionData>("AssetReferenceSubscriptionData");
        RegisterReferenceType<AssetReferencePromoData>("AssetReferencePromoData");
        return true;
    }();
    (void)once;
}

}  // namespace Moorfield::Services::AssetManagement

// Registers in layers: built-in asset kinds, references, the records shared by several features,
// and last the configuration assets. It calls the functions above itself, so a caller need not run
// them beforehand, and a second call does nothing.
void CoreConfigurationData::RegisterTypes() {
    static const bool once = [] {
        using Engine::Fields;
        using namespace Moorfield::Services::AssetManagement;
        // Reached more than once, since RegisterConfigurationReferenceTypes calls it again through
        // RegisterBlueprintTypes; it therefore has to tolerate repeats.
        Engine::RegisterBuiltInAssetTypes();
        // Goes ahead of the holders of references. CoreBlueprintFactories, for example, has two
        // fields whose types, the references to the crate factories, are registered by this call.
        RegisterConfigurationReferenceTypes();
        // This and the leaderboard call below each carry a static guard of their own, so it does
        // not matter if either has already run.
        RegisterCostRecordTypes();
        RegisterLeaderboardRecordTypes();
        RegisterBackendServiceCallTimeTupleType();
        RegisterNotificationDataType();
        Services::RemoteConfig::RegisterRandomCardWeightingSettingsType();
        RegisterRandomCardWeightingConfigurationType();
        RegisterUpgradeCostsConfigurationType();
        UILocalizationSettings::RegisterTypes();

        Fields::Register<EconomyEquationField>("EconomyEquationField",
                                               EconomyEquationField::SerialisedFields());
        // MissingResourceEquation, Denomination, RaritySettings and CurrencySettings are described
        // next to the cost records at the top but registered here, so RegisterCostRecordTypes
        // alone does not cover them.
        Fields::Register<MissingResourceEquation>("MissingResourceEquation",
                                                  MissingResourceEquation::SerialisedFields());
        Fields::Register<Denomination>("Denomination", Denomination::SerialisedFields());
        Fields::Register<RaritySettings>("RaritySettings", RaritySettings::SerialisedFields());
        Fields::Register<CurrencySettings>("CurrencySettings", CurrencySettings::SerialisedFields());

        // The asset references naming the configuration's own assets need those assets first.
        Fields::Register<CoreBlueprintFactories, Engine::Asset>("CoreBlueprintFactories",
                                                                CoreBlueprintFactories::SerialisedFields());
        // The second template argument names the base type, as for CoreBlueprintFactories, which
        // derives from Engine::Asset. Plain records such as Denomination are registered without
        // one.
        Fields::Register<ArtConfigurationData, Engine::Asset>("ArtConfigurationData",
                                                              ArtConfigurationData::SerialisedFields());
        // This reference class is declared beside the asset it names and not in
        // ConfigurationReferences.h, which is why it is registered here, after that asset, and not
        // in RegisterConfigurationReferenceTypes.
        RegisterReferenceType<AssetReferenceCoreBlueprintFactories>("AssetReferenceCoreBlueprintFactories");
        RegisterReferenceType<AssetReferenceArtConfigurationData>("AssetReferenceArtConfigurationData");
        RegisterReferenceType<AssetReferencePlotPointDataList>("AssetReferencePlotPointDataList");

        // Up to RewardTierDisplaySettings these are plain records, registered without a base
        // argument; they are all in place before the assets further down are registered.
        Fields::Register<AssetDownloadOptions>("AssetDownloadOptions",
                                               AssetDownloadOptions::SerialisedFields());
        Fields::Register<ShuffledAudioBank>("ShuffledAudioBank", ShuffledAudioBank::SerialisedFields());
        Fields::Register<RewardDisplay>("RewardDisplay", RewardDisplay::SerialisedFields());
        Fields::Register<MapScreenCharacter>("MapScreenCharacter", MapScreenCharacter::SerialisedFields());
        Fields::Register<ZoltCoinDisplayBlueprint>("ZoltCoinDisplayBlueprint",
                                                   ZoltCoinDisplayBlueprint::SerialisedFields());
        Fields::Register<FacebookLiquorBonusConfig>("FacebookLiquorBonusConfig",
                                                    FacebookLiquorBonusConfig::SerialisedFields());
        Fields::Register<PlayerPanelDisplaySettings>("PlayerPanelDisplaySettings",
                                                     PlayerPanelDisplaySettings::SerialisedFields());
        Fields::Register<RewardPanelDisplaySettings>("RewardPanelDisplaySettings",
                                                     RewardPanelDisplaySettings::SerialisedFields());
        Fields::Register<RewardTierDisplaySettings>("RewardTierDisplaySettings",
                                                    RewardTierDisplaySettings::SerialisedFields());

        // From here on each type is registered with a base. That base is Engine::Asset except for
        // two promo configurations, which name BasePromoConfigurationData.
        Fields::Register<DebugConfigurationData, Engine::Asset>("DebugConfigurationData",
                                                                DebugConfigurationData::SerialisedFields());
        Fields::Register<DialogConfigurationData, Engine::Asset>("DialogConfigurationData",
                                                                 DialogConfigurationData::SerialisedFields());
        // The class that owns this method registers itself among the others. Its description line
        // stands in CoreConfigurationData.cpp, not at the top of this file.
        Fields::Register<CoreConfigurationData, Engine::Asset>("CoreConfigurationData",
                                                               CoreConfigurationData::SerialisedFields());
        Fields::Register<AssetDownloadConfigurationData, Engine::Asset>(
            "AssetDownloadConfigurationData", AssetDownloadConfigurationData::SerialisedFields());
        Fields::Register<AudioConfigurationData, Engine::Asset>("AudioConfigurationData",
                                                                AudioConfigurationData::SerialisedFields());
        Fields::Register<BossConfigurationData, Engine::Asset>("BossConfigurationData",
                                                               BossConfigurationData::SerialisedFields());
        Fields::Register<NotificationConfigurationData, Engine::Asset>(
            "NotificationConfigurationData", NotificationConfigurationData::SerialisedFields());
        Fields::Register<OfferwallConfigurationData, Engine::Asset>(
            "OfferwallConfigurationData", OfferwallConfigurationData::SerialisedFields());
        Fields::Register<PlotPointTemplateData, Engine::Asset>("PlotPointTemplateData",
                                                               PlotPointTemplateData::SerialisedFields());
        Fields::Register<ShareConfigurationData, Engine::Asset>("ShareConfigurationData",
                                                                ShareConfigurationData::SerialisedFields());
        Fields::Register<SharedEventConfigurationData, Engine::Asset>(
            "SharedEventConfigurationData", SharedEventConfigurationData::SerialisedFields());
        Fields::Register<MapConfigurationData, Engine::Asset>("MapConfigurationData",
                                                              MapConfigurationData::SerialisedFields());
        Fields::Register<StoreConfigurationData, Engine::Asset>("StoreConfigurationData",
                                                                StoreConfigurationData::SerialisedFields());
        Fields::Register<PurchaseConfigurationData, Engine::Asset>(
            "PurchaseConfigurationData", PurchaseConfigurationData::SerialisedFields());
        // Comes before PromoConfigurationData and GlobalPromoConfigurationData, which name it as
        // their base; keep the three in this order.
        Fields::Register<BasePromoConfigurationData, Engine::Asset>(
            "BasePromoConfigurationData", BasePromoConfigurationData::SerialisedFields());
        Fields::Register<PromoConfigurationData, BasePromoConfigurationData>(
            "PromoConfigurationData", PromoConfigurationData::SerialisedFields());
        // A sibling of PromoConfigurationData, not derived from it: both hang directly under the
        // shared base.
        Fields::Register<GlobalPromoConfigurationData, BasePromoConfigurationData>(
            "GlobalPromoConfigurationData", GlobalPromoConfigurationData::SerialisedFields());
        Fields::Register<FacebookFriendsConfigurationData, Engine::Asset>(
            "FacebookFriendsConfigurationData", FacebookFriendsConfigurationData::SerialisedFields());
        Fields::Register<LeaderboardConfigurationData, Engine::Asset>(
            "LeaderboardConfigurationData", LeaderboardConfigurationData::SerialisedFields());
        // Reached only when the calls above have all returned. If one throws, the static stays
        // uninitialised and the next call to RegisterTypes starts again from the first
        // registration, while the helpers that finished skip their work through their own guards.
        return true;
    }();
    (void)once;
}
