#pragma once
// The art records of the art configuration: the backings of one rarity and the
// images and tuning of one currency. Their image properties load the image on
// first use; Preload loads them all ahead, one after another.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "assets/records/AssetReferences.h"
#include "data/records/ItemRarity.h"
#include "data/records/RecordFields.h"
#include "engine/Bundles.h"
#include "engine/Routine.h"

class RaritySettings : public Engine::Record {
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;
#define MOORFIELD_RARITY_SETTINGS(F, H, P)           \
    F(ItemRarity, _rarity, rarity, ItemRarity::None) \
    H(SpriteRef, _panelBackingSprite, )              \
    H(SpriteRef, _cardBackingSprite, )               \
    H(SpriteRef, _cardBackingSpriteMini, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_RARITY_SETTINGS)

public:
    std::shared_ptr<Engine::Sprite> panelBackingSprite() const;
    std::shared_ptr<Engine::Sprite> cardBackingSprite() const;
    std::shared_ptr<Engine::Sprite> cardBackingSpriteMini() const;
    const SpriteRef& panelBackingSpriteReference() const {
        return _panelBackingSprite;
    }
    const SpriteRef& cardBackingSpriteReference() const {
        return _cardBackingSprite;
    }
    const SpriteRef& cardBackingSpriteMiniReference() const {
        return _cardBackingSpriteMini;
    }

    // Loads the panel backing, the card backing and the mini card backing, one
    // after another, waits one frame and calls `onPreloadDone` (when set) with
    // the record. The record must outlive the routine.
    Engine::Routine Preload(std::function<void(RaritySettings&)> onPreloadDone);
};

class CurrencySettings : public Engine::Record {
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;
#define MOORFIELD_CURRENCY_SETTINGS(F, H, P) \
    H(SpriteRef, _icon, )                    \
    H(SpriteRef, _altIcon, )                 \
    H(SpriteRef, _creditIcon, )              \
    H(SpriteRef, _cardBackingSprite, )       \
    H(SpriteRef, _cardBackingSpriteMini, )   \
    P(float, weight, 0.0f)                   \
    P(float, rewardedAmount, 0.0f)           \
    P(float, adOfferChance, 0.0f)            \
    P(float, adMultiplier, 0.0f)
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_CURRENCY_SETTINGS)

public:
    std::shared_ptr<Engine::Sprite> icon() const;
    std::shared_ptr<Engine::Sprite> altIcon() const;
    std::shared_ptr<Engine::Sprite> creditIcon() const;
    std::shared_ptr<Engine::Sprite> cardBackingSprite() const;
    std::shared_ptr<Engine::Sprite> cardBackingSpriteMini() const;

    // As RaritySettings::Preload, for the icon, the alternative icon, the credit
    // icon and the two card backings.
    Engine::Routine Preload(std::function<void(CurrencySettings&)> onPreloadDone);
};

// Loads one image reference: a frame when it is missing or has no path;
// otherwise its asynchronous load, then a frame.
Engine::Routine LoadSpriteAsset(Moorfield::Services::AssetManagement::AssetReferenceSprite* reference);
