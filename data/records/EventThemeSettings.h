#pragma once
// An event's look, held by its skin: the loading poster, the map's bottom-cap
// art, panel and card backings, the currency icons by use, the loot types of
// its currencies, the store's liquor cards while it runs and the leaderboard
// art. The core configuration answers its currency-icon and card-backing
// questions from it while the player is in the event's world.
//
// Every sprite and blueprint property loads its reference on first read and
// keeps what it found. The look-ups answer none for what the theme does not
// list; an upgradeable type outside Business to Repeater throws a
// NotImplementedException from both card-backing look-ups.
//
// Several fields (colour palette, top cap, beach props, dock and island art,
// per-second cash art, main theme and goal target colours) are carried for
// the art team: nothing in the game reads them.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/records/ConfigurationReferences.h"
#include "data/records/DataReferences.h"
#include "data/records/ItemRarity.h"
#include "data/records/MapConfigurationData.h"
#include "data/records/RecordFields.h"
#include "data/records/SocialConfigurationData.h"
#include "data/records/UpgradeableType.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Math.h"
#include "engine/Routine.h"

class CoreConfigurationData;
class CurrencyLootType;
class StoreLiquorCardData;

enum class TopCapMode : int32_t { DefaultMainGame = 0, DefaultEvent = 1, Custom = 2 };
MOORFIELD_ENUM_FIELD(TopCapMode);

class EventThemeSettings : public Engine::Asset {
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;
    using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
    using LootTypeRef = Moorfield::Services::AssetManagement::AssetReferenceCurrencyLootType;
    using LiquorCardRefs = std::vector<Moorfield::Services::AssetManagement::AssetReferenceLiquorCardData>;

public:
    using Sprite = std::shared_ptr<Engine::Sprite>;
    using Blueprint = std::shared_ptr<Engine::Blueprint>;

    // The event's interface colours; every one defaults to opaque white.
    class ColourPalette : public Engine::Record {
#define MOORFIELD_EVENT_COLOUR_PALETTE(F, H, P)                                                   \
    F(Engine::Color, _cashPrimaryColour, cashPrimaryColour, )                                     \
    F(Engine::Color, _cashSecondaryColour, cashSecondaryColour, )                                 \
    F(Engine::Color, _cashCardColour, cashCardColour, )                                           \
    F(Engine::Color, _cardCornerColour, cardCornerColour, )                                       \
    F(Engine::Color, _addCashColour, addCashColour, )                                             \
    F(Engine::Color, _addCashShadowColour, addCashShadowColour, )                                 \
    F(Engine::Color, _pulldownTabColour, pulldownTabColour, )                                     \
    F(Engine::Color, _pulldownTabShadowColour, pulldownTabShadowColour, )                         \
    F(Engine::Color, _panelColour, panelColour, )                                                 \
    F(Engine::Color, _panelShadowColour, panelShadowColour, )                                     \
    F(Engine::Color, _panelHighlightColour, panelHighlightColour, )                               \
    F(Engine::Color, _loadingCircleColour, loadingCircleColour, )                                 \
    F(Engine::Color, _leaderboardPanelColour, leaderboardPanelColour, )                           \
    F(Engine::Color, _leaderboardPanelShadowColour, leaderboardPanelShadowColour, )               \
    F(Engine::Color, _leaderboardPanelHighlightColour, leaderboardPanelHighlightColour, )         \
    F(Engine::Color, _leaderboardFriendsPanelColour, leaderboardFriendsPanelColour, )             \
    F(Engine::Color, _leaderboardFriendsPanelShadowColour, leaderboardFriendsPanelShadowColour, ) \
    F(Engine::Color, _leaderboardFriendsPanelHighlightColour, leaderboardFriendsPanelHighlightColour, )
        MOORFIELD_RECORD_MEMBERS(MOORFIELD_EVENT_COLOUR_PALETTE)
    };

    // A currency's icons by use: the plain icon, the alternative one, the
    // crate's and the promotion's.
    class CurrencyIcons : public Engine::Record {
#define MOORFIELD_EVENT_CURRENCY_ICONS(F, H, P)                      \
    F(UserDataCurrency, _currency, currency, UserDataCurrency::Cash) \
    H(SpriteRef, _icon, )                                            \
    H(SpriteRef, _altIcon, )                                         \
    H(SpriteRef, _crateIcon, )                                       \
    H(SpriteRef, _promoIcon, )
        MOORFIELD_RECORD_MEMBERS(MOORFIELD_EVENT_CURRENCY_ICONS)

    public:
        Sprite icon() const;
        Sprite altIcon() const;
        Sprite crateIcon() const;
        Sprite promoIcon() const;
    };

    // A currency's card backing.
    class CurrencyCardBacking : public Engine::Record {
#define MOORFIELD_EVENT_CURRENCY_CARD_BACKING(F, H, P)               \
    F(UserDataCurrency, _currency, currency, UserDataCurrency::Cash) \
    H(SpriteRef, _cardBacking, )
        MOORFIELD_RECORD_MEMBERS(MOORFIELD_EVENT_CURRENCY_CARD_BACKING)

    public:
        Sprite cardBacking() const;
        // Loads the backing as a frame-stepped task; the handle of its routine.
        Engine::RoutineHandle Preload();
    };

#define MOORFIELD_EVENT_THEME_SETTINGS(F, H, P)                                                  \
    H(SpriteRef, _posterSprite, )                                                                \
    H(SpriteRef, _loadingSpinnerBacking, )                                                       \
    H(SpriteRef, _iconSM, )                                                                      \
    F(TopCapMode, _topCapMode, topCapMode, TopCapMode::DefaultEvent)                             \
    H(BlueprintRef, _customTopCapBlueprint, )                                                    \
    F(MapMode, _mapMode, mapMode, MapMode::TwoPieces)                                            \
    H(BlueprintRef, _customBottomCapBlueprint, )                                                 \
    F(bool, _shouldDisplayBeachProps, shouldDisplayBeachProps, false)                            \
    F(bool, _inBuiltInBottomCapBlueprintAFrame, inBuiltInBottomCapBlueprintAFrame, false)        \
    H(SpriteRef, _mainCharacterBG, )                                                             \
    H(SpriteRef, _bottomMapSpriteCabin, )                                                        \
    H(SpriteRef, _bottomMapSpriteCabinUnderlay, )                                                \
    H(SpriteRef, _bottomMapSpriteFooter, )                                                       \
    H(SpriteRef, _bottomMapSpriteOcean, )                                                        \
    H(SpriteRef, _bottomMapSpriteDock, )                                                         \
    H(SpriteRef, _bottomMapSpriteIsland, )                                                       \
    F(Engine::Color, _mainThemeColor, mainThemeColor, )                                          \
    F(ColourPalette, _uiColourPalette, uiColourPalette, )                                        \
    H(SpriteRef, _panelSprite, )                                                                 \
    H(SpriteRef, _baseThemeSprite, )                                                             \
    H(SpriteRef, _cashPerSecSprite, )                                                            \
    H(LootTypeRef, _cashLootType, )                                                              \
    H(LootTypeRef, _liquorLootType, )                                                            \
    F(std::vector<CurrencyIcons>, _currencyIcons, currencyIcons, )                               \
    F(Engine::Color, _goalTargetTextColor, goalTargetTextColor, )                                \
    H(SpriteRef, _characterCardBacking, )                                                        \
    H(SpriteRef, _characterCardBackingLocked, )                                                  \
    H(SpriteRef, _characterCardBackingMini, )                                                    \
    H(SpriteRef, _businessCardBacking, )                                                         \
    H(SpriteRef, _businessCardBackingMini, )                                                     \
    H(SpriteRef, _costumeCardBacking, )                                                          \
    H(SpriteRef, _costumeCardBackingMini, )                                                      \
    H(SpriteRef, _repeaterCardBacking, )                                                         \
    H(SpriteRef, _repeaterCardBackingMini, )                                                     \
    H(std::vector<CurrencyCardBacking>, _currencyCardBackings, )                                 \
    H(SpriteRef, _rarityBacking, )                                                               \
    H(SpriteRef, _cardCorners, )                                                                 \
    H(LiquorCardRefs, _liquorCards, )                                                            \
    H(SpriteRef, _videoAdScreen, )                                                               \
    H(BlueprintRef, _leaderboardBackgroundBlueprint, )                                           \
    F(PlayerPanelDisplaySettings, _leaderboardFriendsPanel, leaderboardFriendsPanel, )           \
    F(PlayerPanelDisplaySettings, _leaderboardGlobalPlayerPanel, leaderboardGlobalPlayerPanel, ) \
    F(RewardPanelDisplaySettings, _leaderboardGlobalPlayerRewardPanel, leaderboardGlobalPlayerRewardPanel, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_EVENT_THEME_SETTINGS)

public:
    Sprite posterSprite() const;
    Sprite loadingSpinnerBacking() const;
    Sprite iconSM() const;
    Blueprint customTopCapBlueprint() const;
    Blueprint customBackgroundBottomCapBlueprint() const;
    Sprite mainCharacterBG() const;
    Sprite bottomMapSpriteCabin() const;
    Sprite bottomMapSpriteCabinUnderlay() const;
    Sprite bottomMapSpriteFooter() const;
    Sprite bottomMapSpriteOcean() const;
    Sprite bottomMapSpriteDock() const;
    Sprite bottomMapSpriteIsland() const;
    Sprite panelSprite() const;
    Sprite baseThemePanel() const;
    Sprite cashPerSecSprite() const;
    // How event cash and liquor rewards fly to the HUD; the references themselves too.
    std::shared_ptr<CurrencyLootType> cashLootType() const;
    std::shared_ptr<CurrencyLootType> liquorLootType() const;
    const LootTypeRef& cashLootTypeReference() const {
        return _cashLootType;
    }
    const LootTypeRef& liquorLootTypeReference() const {
        return _liquorLootType;
    }
    Sprite characterCardBacking() const;
    Sprite characterCardBackingLocked() const;
    Sprite characterCardBackingMini() const;
    Sprite businessCardBacking() const;
    Sprite businessCardBackingMini() const;
    Sprite costumeCardBacking() const;
    Sprite costumeCardBackingMini() const;
    Sprite repeaterCardBacking() const;
    Sprite repeaterCardBackingMini() const;
    Sprite rarityBacking() const;
    Sprite cardCorners() const;
    Sprite videoAdScreen() const;
    Blueprint leaderboardBackgroundBlueprint() const;

    // The icon, alternative, crate or promotion icon of the first entry of the
    // currency, in list order; none when no entry has it.
    Sprite GetCurrencySpriteFromCurrency(UserDataCurrency currency) const;
    Sprite GetAltCurrencySpriteFromCurrency(UserDataCurrency currency) const;
    Sprite GetCrateCurrencySpriteFromCurrency(UserDataCurrency currency) const;
    Sprite GetPromoCurrencySpriteFromCurrency(UserDataCurrency currency) const;
    // The event goal's icon: the alternative icon of cash.
    Sprite goalIcon() const {
        return GetAltCurrencySpriteFromCurrency(UserDataCurrency::Cash);
    }
    // The backing of the first card-backing entry of the currency; none when no entry has it.
    Sprite GetCurrencyBacking(UserDataCurrency currency) const;
    // The store's liquor cards while the event runs: a new list of the cards
    // that load, in order.
    std::vector<std::shared_ptr<StoreLiquorCardData>> GetStoreLiquorCards() const;
    // The card backing of a type: a character card at rarity None (a locked
    // card) takes the locked backing; a costume without a backing of the
    // theme's own takes the permanent game's costume backing at that rarity
    // from `permanent` (none without it).
    Sprite GetCardBackingForUpgradeableType(UpgradeableType type, ItemRarity rarity,
                                            const CoreConfigurationData* permanent = nullptr) const;
    // The small card backing of a type (no fallback).
    Sprite GetCardBackingMiniForUpgradeableType(UpgradeableType type) const;

    // Loads the panel sprite as a frame-stepped task and waits for it.
    Engine::Routine Preload();
};

// Registers the theme and its parts with the field registry. Idempotent.
void RegisterEventThemeTypes();
