#pragma once
// The design data of a business, as far as the configuration assets hold and
// compare it; the economy subsystem fills in the rest.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/IProgressData.h"
#include "data/IPreloadable.h"
#include "engine/Bundles.h"
#include "events/IBusinessSkin.h"
#include "events/Skins.h"
#include "player/UserDataContent.h"

class CharacterData;

// A business's static data: card type and data name (each falling back to the
// asset's own name) and its associated characters (references in the link
// block, so that this header needs nothing of the asset layer). A business is
// its own default skin.
class AbstractBusinessData : public Engine::Asset, public IProgressData, public IBusinessSkin {
public:
    struct Links;

    AbstractBusinessData();
    ~AbstractBusinessData() override;
    AbstractBusinessData(const AbstractBusinessData&) = delete;
    AbstractBusinessData& operator=(const AbstractBusinessData&) = delete;

    ItemRarity _rarity = ItemRarity::None;
    std::string _cardType;
    std::string _dataName;
    std::shared_ptr<Links> _links;

    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Business; }
    ItemRarity GetRarity() const override { return _rarity; }
    std::string GetLegacyCardType() const override;
    std::string GetDataName() const override;
    // The associated characters, converted from their references on first read and kept.
    const std::vector<std::shared_ptr<CharacterData>>& associatedCharacters();

    // As its own skin: no art until the economy subsystem gives it some, and its data name.
    std::shared_ptr<Engine::Sprite> iconSprite() const override { return nullptr; }
    std::string displayName() const override { return GetDataName(); }

    // The business's small icon; null until the business's art is known.
    virtual std::shared_ptr<Engine::Sprite> smallIconSprite() const { return nullptr; }

private:
    bool _charactersRead = false;
    std::vector<std::shared_ptr<CharacterData>> _associatedCharacters;
};

class BusinessData : public AbstractBusinessData, public IPreloadable {
public:
    // The world the business belongs to; set by the game data when its list loads.
    UserDataContent CollectionMode = UserDataContent::None;

    // The business's art comes with the map; nothing to load ahead yet.
    void Preload(std::function<void()> onDone) override { onDone(); }
};

// Registers the records above with the field registry. Idempotent.
void RegisterBusinessRecordTypes();
