#pragma once
// The art configuration asset: the shared art of the game (crate, currency,
// perk and influence icons, card backings and rarity art, card display
// blueprints, promotion and subscription art, repeater and season-pass reward
// icons, two tint colours) and the look-ups that choose an icon or a name for a
// character, a costume bonus or a repeater reward. The core configuration holds
// it by reference and forwards most of its art.
//
// Image and blueprint fields are bundle references; their properties load the
// asset on first use. The fields are listed once (MOORFIELD_ART_CONFIGURATION_DATA).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "data/records/ArtRecords.h"
#include "data/records/BusinessInfluence.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreFieldCodecs.h"
#include "data/records/RecordFields.h"
#include "engine/Bundles.h"
#include "engine/Math.h"
#include "engine/Routine.h"

class BusinessData;
class CrateItemDataBase;
class IBusinessSkin;
class UILocalizationSettings;

class ArtConfigurationData : public Engine::Asset {
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;
    using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
    using RarityList = std::vector<RaritySettings>;
    using Colour = Engine::Color;

// clang-format off
#define MOORFIELD_ART_CONFIGURATION_DATA(F, H, P)                                                             \
    P(BlueprintRef, floatingFingerAssetReference, ) P(BlueprintRef, dimScreenAssetReference, )              \
    /* Map Configuration */                                                                                    \
    F(int32_t, _footerHeight, footerHeight, 0) P(SpriteRef, defaultMapCharacterBG, )                          \
    /* Icons */                                                                                                \
    P(SpriteRef, buyButtonEnabledIcon, ) P(SpriteRef, buyButtonDisabledIcon, )                              \
    P(SpriteRef, rarityBackingSprite, ) P(SpriteRef, timedTrunkIcon, ) P(SpriteRef, genericCardIcon, )     \
    P(SpriteRef, timerCrateClosedIcon, ) P(SpriteRef, timerCrateOpenenIcon, )                               \
    P(SpriteRef, bronzeCrateClosedIcon, ) P(SpriteRef, bronzeCrateOpenedIcon, )                             \
    P(SpriteRef, silverCrateClosedIcon, ) P(SpriteRef, silverCrateOpenedIcon, )                             \
    P(SpriteRef, goldCrateClosedIcon, ) P(SpriteRef, goldCrateOpenedIcon, )                                 \
    P(SpriteRef, legendaryCrateClosedIcon, ) P(SpriteRef, legendaryCrateOpenedIcon, )                       \
    P(BlueprintRef, crateCardRevealBlueprint, )                                                               \
    P(SpriteRef, allBusinessesIconSmall, ) P(SpriteRef, allBusinessesIconLarge, )                           \
    P(SpriteRef, allCharactersIconSmall, ) P(SpriteRef, allCharactersIconLarge, )                           \
    P(SpriteRef, costumeIconLarge, ) P(SpriteRef, fuckOffIcon, ) P(SpriteRef, timerReductionPerkIcon, )   \
    P(SpriteRef, discountPerkIcon, ) P(SpriteRef, tapPowerPerkIcon, )                                       \
    P(SpriteRef, tradeIconSmall, ) P(SpriteRef, tradeIconLarge, )                                           \
    P(SpriteRef, starImageActive, ) P(SpriteRef, starImageInactive, )                                       \
    /* Promos */                                                                                               \
    P(SpriteRef, globalPromoForeground, ) P(SpriteRef, globalPromoEventForeground, )                        \
    P(SpriteRef, seasonalPromoTitleSprite, ) P(SpriteRef, seasonalGlobalPromoTitleSprite, )                 \
    P(SpriteRef, eventGlobalPromoTitleSprite, ) P(SpriteRef, firstTimeBuyersPackLiquorIcon, )               \
    P(SpriteRef, promoCrateOpenedIcon, ) P(SpriteRef, promoCrateClosedIcon, )                               \
    H(BlueprintRef, _firstTimeBuyerPackBlueprint, )                                                           \
    /* Promo Slots */                                                                                          \
    P(BlueprintRef, seasonPromoSlotBlueprint, ) P(SpriteRef, seasonPromoSlotSprite, )                       \
    /* Subscription */                                                                                         \
    H(SpriteRef, _subscriptionBacking, )                                                                      \
    /* SeasonPass */                                                                                           \
    H(SpriteRef, _pointsIcon, )                                                                               \
    /* Currency */                                                                                             \
    F(CurrencySettings, _zoltcoinCurrencySettings, zoltcoinCurrencySettings, )                                \
    F(CurrencySettings, _liquorCurrencySettings, liquorCurrencySettings, )                                    \
    F(CurrencySettings, _cashCurrencySettings, cashCurrencySettings, )                                        \
    /* Cards */                                                                                                \
    F(Colour, _colorOfLockedCharacterSilhouette, colorOfLockedCharacterSilhouette, (Colour{0, 0, 0, 0}))        \
    H(SpriteRef, _characterUnlockCardBacking, )                                                               \
    F(RarityList, _characterRaritySettings, characterRaritySettings, )                                        \
    F(RarityList, _repeaterRaritySettings, repeaterRaritySettings, )                                          \
    F(RarityList, _costumeRaritySettings, costumeRaritySettings, )                                            \
    F(RaritySettings, _businessRaritySettings, businessRaritySettings, )                                      \
    F(RaritySettings, _shardRaritySettings, shardRaritySettings, )                                            \
    H(SpriteRef, _gachaRarityCommon, ) H(SpriteRef, _gachaRarityRare, )                                     \
    H(SpriteRef, _gachaRarityEpic, ) H(SpriteRef, _gachaRarityLegendary, )                                  \
    F(Colour, _lockedColorCharacterSilhouetteInfoDialog, lockedColorCharacterSilhouetteInfoDialog,             \
      (Colour{0, 0, 0, 0}))                                                                                     \
    /* Character Screen Card Blueprints */                                                                     \
    H(BlueprintRef, _characterCardBlueprint, ) H(BlueprintRef, _lockedCharacterCardBlueprint, )             \
    H(BlueprintRef, _costumeCardBlueprint, )                                                                  \
    /* Repeater Icon */                                                                                        \
    H(SpriteRef, _repeaterIcon, )                                                                             \
    /* Repeater Reward Icons */                                                                                \
    H(SpriteRef, _timerRepeaterIcon, )                                                                        \
    H(SpriteRef, _liquorRepeaterRewardIcon, ) H(SpriteRef, _zoltcoinsRepeaterRewardIcon, )                  \
    H(SpriteRef, _randomBusinessRepeaterRewardIcon, ) H(SpriteRef, _randomCostumeRepeaterRewardIcon, )      \
    H(SpriteRef, _randomCommonCardsRepeaterRewardIcon, ) H(SpriteRef, _randomRareCardsRepeaterRewardIcon, ) \
    H(SpriteRef, _randomEpicCardsRepeaterRewardIcon, )                                                        \
    H(SpriteRef, _randomLegendaryCardsRepeaterRewardIcon, )                                                   \
    H(SpriteRef, _randomCommonCharacterCardsRepeaterRewardIcon, )                                             \
    H(SpriteRef, _randomRareCharacterCardsRepeaterRewardIcon, )                                               \
    H(SpriteRef, _randomEpicCharacterCardsRepeaterRewardIcon, )                                               \
    H(SpriteRef, _randomLegendaryCharacterCardsRepeaterRewardIcon, )                                          \
    /* Season Pass Rewards Generic Icons */                                                                    \
    H(SpriteRef, _seasonPassGenericCharacterIcon, ) H(SpriteRef, _seasonPassGenericBusinessIcon, )          \
    H(SpriteRef, _seasonPassGenericCostumeIcon, ) H(SpriteRef, _seasonPassGenericRepeaterIcon, )            \
    H(SpriteRef, _seasonPassGenericHCIcon, ) H(SpriteRef, _seasonPassGenericSCIcon, )                       \
    H(SpriteRef, _seasonPassGenericCashIcon, ) H(SpriteRef, _seasonPassGenericTimeSkipIcon, )               \
    H(SpriteRef, _seasonPassGenericShardIcon, )
    // clang-format on
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_ART_CONFIGURATION_DATA)

public:
    using Sprite = std::shared_ptr<Engine::Sprite>;

    std::shared_ptr<Blueprint> firstTimeBuyerPackBlueprint() const;
    Sprite subscriptionBacking() const;
    Sprite seasonPassPointsIcon() const;
    Sprite characterUnlockCardBacking() const;
    Sprite gachaRarityCommon() const;
    Sprite gachaRarityRare() const;
    Sprite gachaRarityEpic() const;
    Sprite gachaRarityLegendary() const;
    std::shared_ptr<Blueprint> characterCardBlueprint() const;
    std::shared_ptr<Blueprint> lockedCharacterCardBlueprint() const;
    std::shared_ptr<Blueprint> costumeCardBlueprint() const;
    Sprite repeaterIcon() const;
    Sprite timerRepeaterIcon() const;
    Sprite seasonPassGenericCharacterIcon() const;
    Sprite seasonPassGenericBusinessIcon() const;
    Sprite seasonPassGenericCostumeIcon() const;
    Sprite seasonPassGenericRepeaterIcon() const;
    Sprite seasonPassGenericHCIcon() const;
    Sprite seasonPassGenericSCIcon() const;
    Sprite seasonPassGenericCashIcon() const;
    Sprite seasonPassGenericTimeSkipIcon() const;
    Sprite seasonPassGenericShardIcon() const;

    // --- influence and reward look-ups ---
    // The icon of what a character's bonus acts on, by its influence (the
    // upgrade business's skin for One; none without the business or its skin);
    // none for None. The character data's own form is
    // characters/records/CharacterInfluenceArt.h.
    Sprite GetCharacterInfluenceIcon(BusinessInfluence influence, const BusinessData* upgradeBusiness,
                                     const IBusinessSkin* upgradeBusinessSkin) const;
    // The display text of what a bonus acts on, from the UI texts (plain
    // strings) or the business skin's name; none for One without a business,
    // "" for None.
    std::optional<std::string> GetCharacterInfluenceName(BusinessInfluence influence,
                                                         const BusinessData* business,
                                                         const IBusinessSkin* businessSkin,
                                                         const UILocalizationSettings* texts) const;
    // The icon of a repeater's reward item. Item kinds and rarities without an
    // icon throw Engine::NotImplementedException.
    Sprite GetRepeaterRewardIcon(const CrateItemDataBase* item) const;

    // Preloads the rarity backings (character, costume and business rarity
    // settings), the currency images, the unlock card backing and the closed
    // crate icons, side by side; the handle of the started task.
    Engine::RoutineHandle PreloadAssets();
    bool raritySettingsPreloaded() const {
        return _raritySettingsPreloaded;
    }
    bool currencyIconsPreloaded() const {
        return _currencyIconsPreloaded;
    }
    bool cardBackingsPreloaded() const {
        return _cardBackingsPreloaded;
    }
    bool crateIconsPreloaded() const {
        return _crateIconsPreloaded;
    }

private:
    static Engine::Routine PreloadRoutine(ArtConfigurationData* self, Engine::LifetimeWatch alive);
    static Engine::Routine PreloadRaritySettings(ArtConfigurationData* self, Engine::LifetimeWatch alive);
    static Engine::Routine PreloadCurrencySettings(ArtConfigurationData* self, Engine::LifetimeWatch alive);
    static Engine::Routine PreloadCardBackings(ArtConfigurationData* self, Engine::LifetimeWatch alive);
    static Engine::Routine PreloadCrateIcons(ArtConfigurationData* self, Engine::LifetimeWatch alive);

    bool _raritySettingsPreloaded = false;
    bool _cardBackingsPreloaded = false;
    bool _currencyIconsPreloaded = false;
    bool _crateIconsPreloaded = false;
    std::vector<RaritySettings*> _raritySettingsToLoad;
    std::vector<CurrencySettings*> _currencySettingsToLoad;
    Moorfield::Data::OwnLifetime _life;
};

namespace Moorfield::Services::AssetManagement {
class AssetReferenceArtConfigurationData : public AssetReference<ArtConfigurationData> {
public:
    using AssetReference<ArtConfigurationData>::AssetReference;
    AssetReferenceArtConfigurationData() = default;
};
}  // namespace Moorfield::Services::AssetManagement
