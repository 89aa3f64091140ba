#pragma once
// The skin data assets: what an event dresses its characters, costumes,
// businesses, seasons and promotions in. Each implements the skin interface
// that its data type also implements for itself (a permanent data asset is its
// own skin); the game data enters the event's pairs in its skin tables.
//
// Text properties give the localized text (the empty string for a string
// without text); sprite, blueprint and scene properties load their reference
// on first read and keep what they found (none for an unset reference).
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "core/text/LocalizableString.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/DataLists.h"
#include "data/records/IBusinessSkin.h"
#include "data/records/Skins.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/Math.h"
#include "goals/records/SeasonData.h"

class PromoData;

// A character's event look: its own names and description (the character's
// texts give way to them while the event plays).
class CharacterSkinData : public AbstractSkin<AbstractCharacterData>, public ICharacterSkin {
public:
    Moorfield::Services::Localization::LocalizableString _displayName;
    Moorfield::Services::Localization::LocalizableString _shortDisplayName;
    Moorfield::Services::Localization::LocalizableString _description;

    const LocalizableString* skinDisplayName() const override { return &_displayName; }
    const LocalizableString* skinShortDisplayName() const override { return &_shortDisplayName; }

    std::string displayName() const { return _displayName.GetLocalized(); }
    // The short name's text, or the display name's when that text is empty.
    std::string shortDisplayName() const;
    std::string description() const { return _description.GetLocalized(); }
    const LocalizableString& localizableDisplayName() const { return _displayName; }
    const LocalizableString& localizableShortDisplayName() const { return _shortDisplayName; }
    const LocalizableString& localizableDescription() const { return _description; }
};

// A costume's event look: its display blueprint (a node carrying the
// costume's display component), name and description.
class CostumeSkinData : public AbstractSkin<CostumeData>, public ICostumeSkin {
public:
    using LocalizableString = Moorfield::Services::Localization::LocalizableString;

    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _display;
    Moorfield::Services::Localization::LocalizableString _displayName;
    Moorfield::Services::Localization::LocalizableString _description;

    // The loaded display blueprint; none when the reference is unset or finds nothing.
    std::shared_ptr<Engine::Blueprint> displayBlueprint() const;
    // The own name's text, or the UI texts' default costume name when it is empty.
    std::string displayName() const override;
    std::string description() const override { return _description.GetLocalized(); }
    const LocalizableString& localizableDisplayName() const { return _displayName; }
    const LocalizableString& localizableDescription() const { return _description; }
};

// A business's own event art and names.
class BusinessSkinData : public AbstractSkin<BusinessData>, public IBusinessSkin {
public:
    using LocalizableString = Moorfield::Services::Localization::LocalizableString;
    using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

    LocalizableString _displayName;
    Moorfield::Services::AssetManagement::AssetReferenceSprite _iconSpriteAssetReference;
    BlueprintRef _businessBlueprintAssetReference;
    std::vector<BlueprintRef> _flatBusinessBlueprintsAssetReference;
    std::vector<Engine::Vector3> _businessRenovationOffsets;
    Moorfield::Services::AssetManagement::AssetReferenceSprite _smallIconSpriteAssetReference;
    LocalizableString _fullName;
    bool _isTopBusiness = false;
    // The reveal scene, read as a story sequence by the story module.
    Moorfield::Services::AssetManagement::AssetReferenceDataAsset _unlockBusinessPlotPointAssetReference;
    LocalizableString _businessOffSeasonUpgradeDialog;

    std::string displayName() const override { return _displayName.GetLocalized(); }
    LocalizableString localizableDisplayName() const override { return _displayName; }
    std::shared_ptr<Engine::Sprite> iconSprite() const override;
    std::shared_ptr<Engine::Blueprint> businessBlueprint() const override;
    // The flat pictures: the kept list once it holds one; else, while the
    // references are empty, the kept list as it is; else every reference
    // loaded in order, kept and returned.
    std::vector<std::shared_ptr<Engine::Blueprint>> flatBusinessBlueprints() override;
    std::shared_ptr<Engine::Sprite> smallIconSprite() const override;
    std::string fullName() const override { return _fullName.GetLocalized(); }
    bool isTopBusiness() const override { return _isTopBusiness; }
    std::shared_ptr<Engine::Asset> unlockBusinessPlotPoint() const override;
    LocalizableString businessOffSeasonUpgradeDialog() const override {
        return _businessOffSeasonUpgradeDialog;
    }
    std::vector<Engine::Vector3> businessRenovationOffsets() const override {
        return _businessRenovationOffsets;
    }

private:
    std::vector<std::shared_ptr<Engine::Blueprint>> _flatBusinessBlueprintsCache;
};

// An event business that borrows the art of another business (its display
// business): its own name and reveal scene; everything else is the display
// business's own stored values.
class EventBusinessSkinData : public AbstractSkin<BusinessData>, public IBusinessSkin {
public:
    using LocalizableString = Moorfield::Services::Localization::LocalizableString;

    Moorfield::Services::AssetManagement::AssetReferenceBusinessData _businessDisplay;
    Moorfield::Services::AssetManagement::AssetReferenceDataAsset _unlockBusinessPlotPointAssetReference;
    LocalizableString _displayName;

    // The display business, loaded; null when the reference is unset or finds nothing.
    std::shared_ptr<BusinessData> businessDiplayReference() const;

    std::string displayName() const override { return _displayName.GetLocalized(); }
    LocalizableString localizableDisplayName() const override { return _displayName; }
    std::shared_ptr<Engine::Asset> unlockBusinessPlotPoint() const override;
    // Both icons are the display business's icon.
    std::shared_ptr<Engine::Sprite> iconSprite() const override;
    std::shared_ptr<Engine::Sprite> smallIconSprite() const override { return iconSprite(); }
    std::shared_ptr<Engine::Blueprint> businessBlueprint() const override;
    std::vector<std::shared_ptr<Engine::Blueprint>> flatBusinessBlueprints() override;
    bool hasFlatBusinessBlueprints() override;
    std::vector<Engine::Vector3> businessRenovationOffsets() const override;
    bool isTopBusiness() const override;
    std::string fullName() const override;
    LocalizableString businessOffSeasonUpgradeDialog() const override;
};

// A season's event names and the scenes played when it starts and ends.
class SeasonSkinData : public AbstractSkin<SeasonData>, public ISeasonSkin {
public:
    using LocalizableString = Moorfield::Services::Localization::LocalizableString;
    using SceneRef = Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData;

    LocalizableString _displayName;
    LocalizableString _description;
    SceneRef _introPlotPointSequenceDataAssetReference;
    SceneRef _endSeasonPlotPointSequenceDataAssetReference;

    std::string displayName() const { return _displayName.GetLocalized(); }
    std::string description() const { return _description.GetLocalized(); }
    const LocalizableString& localizableDisplayName() const { return _displayName; }
    std::shared_ptr<PlotPointSequenceData> introPlotPointSequenceData() const;
    std::shared_ptr<PlotPointSequenceData> endSeasonPlotPointSequenceData() const;
};

// A promotion's event look; carried as design data, nothing reads it.
class PromoSkinData : public AbstractSkin<PromoData> {
public:
    using LocalizableString = Moorfield::Services::Localization::LocalizableString;
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;

    LocalizableString _lastChanceDialogTitle;
    LocalizableString _lastChanceDialogButtonText;
    LocalizableString _lastChanceDialogContent;
    LocalizableString _subtitle;
    SpriteRef _closedCrateIcon;
    SpriteRef _openCrateIcon;
    Engine::Color _backgroundColor{0.686f, 0.239f, 0.239f, 1.0f};
    bool _displaySubtitle = false;

    std::string lastChanceDialogTitle() const { return _lastChanceDialogTitle.GetLocalized(); }
    std::string lastChanceDialogButtonText() const { return _lastChanceDialogButtonText.GetLocalized(); }
    std::string lastChanceDialogContent() const { return _lastChanceDialogContent.GetLocalized(); }
    std::string subtitle() const { return _subtitle.GetLocalized(); }
    std::shared_ptr<Engine::Sprite> closedCrateIcon() const;
    std::shared_ptr<Engine::Sprite> openCrateIcon() const;
    Engine::Color backgroundColor() const { return _backgroundColor; }
    bool displaySubititle() const { return _displaySubtitle; }
};

class BusinessSkinUtils {
public:
    // Where the building stands at an upgrade level: the skin's offset for
    // that level (level 1 the first, every level past the list the last,
    // levels below 1 the first); the zero vector when it has none.
    static Engine::Vector3 GetRenovationOffset(const IBusinessSkin& skin, int32_t upgradeLevel);
};

// Registers the skin data assets. Idempotent.
void RegisterSkinDataTypes();
