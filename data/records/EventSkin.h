#pragma once
// An event's presentation, as the game data and its readers ask it: the
// skin's alternative currencies (names and art of the event's cash and
// liquor), its theme, its map panel and loading-screen blueprints, its
// stories, and its lists of character, costume, business and season skins.
// Also here: the scheduled event's index pairs between its balance lists and
// these skin lists (EventSkinMappings), which the events module turns into
// object pairs for the game data's skin tables.
//
// The skin lists hold references to skin assets of the events module, known
// here by their registered kind and handed out through the skin interfaces
// (data/records/Skins.h, IBusinessSkin.h). A reference loads on first read and
// keeps what it found. The look-ups give none for an index past a list's end.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text/LocalizableString.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/EventThemeSettings.h"
#include "data/records/IBusinessSkin.h"
#include "data/records/MapPanelMappings.h"
#include "data/records/RecordFields.h"
#include "data/records/Skins.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace Moorfield::Services::AssetManagement {

class AssetReferenceEventThemeSettings : public AssetReference<EventThemeSettings> {
public:
    using AssetReference<EventThemeSettings>::AssetReference;
    AssetReferenceEventThemeSettings() = default;
};

// A reference to a skin asset of a registered kind, handed out as the skin
// interface the kind implements (none when what loads does not implement it).
template <class Skin>
class SkinAssetReference : public AssetReference<Engine::Asset> {
public:
    using AssetReference<Engine::Asset>::AssetReference;
    SkinAssetReference() = default;
    std::shared_ptr<Skin> skin() { return std::dynamic_pointer_cast<Skin>(asset()); }
};
#define MOORFIELD_SKIN_REFERENCE(Name, Skin, Kind)                    \
    class Name : public SkinAssetReference<Skin> {                    \
    public:                                                           \
        using SkinAssetReference<Skin>::SkinAssetReference;           \
        Name() = default;                                             \
                                                                      \
    protected:                                                        \
        std::string ReferencedName() const override { return #Kind; } \
    };
MOORFIELD_SKIN_REFERENCE(AssetReferenceCharacterSkinData, ICharacterSkin, CharacterSkinData)
MOORFIELD_SKIN_REFERENCE(AssetReferenceCostumeSkinData, ICostumeSkin, CostumeSkinData)
MOORFIELD_SKIN_REFERENCE(AssetReferenceEventBusinessSkinData, IBusinessSkin, EventBusinessSkinData)
MOORFIELD_SKIN_REFERENCE(AssetReferenceSeasonSkinData, ISeasonSkin, SeasonSkinData)
#undef MOORFIELD_SKIN_REFERENCE

}  // namespace Moorfield::Services::AssetManagement

// One index pair: an entry of a balance list and the entry of the matching skin list that dresses it.
class SkinMapping : public Engine::Record {
public:
    int32_t balance = 0;
    int32_t skin = 0;
    void SetSkin(int32_t index) { skin = index; }
};

// A business's pair, and the balance characters that stand at it (-1: an empty slot).
class BusinessSkinMapping : public Engine::Record {
public:
    // The slots a business has; the lists are taken as they stand.
    static constexpr int32_t MAX_CHARACTERS = 2;
    SkinMapping business;
    std::vector<int32_t> characters;
};

// A scheduled event's indexes into its balance and skin lists, and its map's
// panel choices. `promos` is carried for the content team; nothing reads it.
class EventSkinMappings : public Engine::Record {
public:
    static constexpr int32_t NULL_MAPPING = -1;

    std::vector<SkinMapping> characters;
    std::vector<SkinMapping> costumes;
    std::vector<BusinessSkinMapping> businesses;
    std::vector<SkinMapping> seasons;
    MapPanelMappings mapPanelMappings;
    std::vector<SkinMapping> promos;
    // Per milestone index, the index of its scene in the story's list; NULL_MAPPING for none.
    std::vector<int32_t> milestoneListStoryMapping;
    int32_t mapPanel = 0;
    int32_t loadingScreen = 0;
    int32_t story = 0;
    int32_t introPlotpoint = 0;
};

class EventSkin : public Engine::Asset {
    using Text = Moorfield::Services::Localization::LocalizableString;
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;
    using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

public:
    using Blueprint = std::shared_ptr<Engine::Blueprint>;

    // The event's name and art for one currency.
    class AltCurrencyData : public Engine::Record {
    public:
        AltCurrencyData() = default;
        // An entry built in code (content made by a program, tests): its
        // pictures are held as given.
        AltCurrencyData(UserDataCurrency currency, std::string name,
                        std::shared_ptr<const Engine::Sprite> sprite,
                        std::shared_ptr<const Engine::Sprite> addButton, Engine::Color hudText);

        UserDataCurrency currency() const { return _currency; }
        // The localized name ("" when it has no text).
        std::string name() const { return _name.GetLocalized(); }
        const Text& localizableName() const { return _name; }
        // The bar's picture and add button's picture (none when unset), and the bar's text colour.
        std::shared_ptr<const Engine::Sprite> currencySprite() const;
        std::shared_ptr<const Engine::Sprite> addButtonSprite() const;
        Engine::Color hudTextColor() const { return _hudTextColor; }
        // Takes all five values of another entry of the same shape.
        void CopyValues(const AltCurrencyData& other);

        UserDataCurrency _currency = UserDataCurrency::Cash;
        Text _name;
        SpriteRef _currencySprite;
        Engine::Color _hudTextColor{0, 0, 0, 1};
        SpriteRef _addButtonSprite;

    private:
        std::shared_ptr<const Engine::Sprite> _heldSprite, _heldAddButtonSprite;
    };

    // One of the event's stories: its scenes and its name. An empty story has neither.
    class Story : public Engine::Record {
    public:
        std::vector<Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData> plotpointList;
        Text _displayName;
        // The localized name; none when the story has none.
        std::optional<std::string> displayName() const;
    };

    // The first entry of the currency, in list order; null when none has it.
    virtual const AltCurrencyData* GetAlternativeCurrency(UserDataCurrency currency) const;
    // The localized name of that entry; none when none has it.
    virtual std::optional<std::string> GetLocalizaedAltCurrencyName(UserDataCurrency currency) const;
    // The skin's theme; null when it has none or it does not load.
    virtual const EventThemeSettings* themeSettings() const;
    // The blueprint of the main character map panel list, or of the loading
    // background list, at the index; an index outside the list is logged and gives none.
    virtual Blueprint GetMainCharacterMapPanel(int32_t index);
    virtual Blueprint GetEventLoadingBackground(int32_t index);
    // The story at the index; an empty story at or past the end of the list.
    virtual Story GetStoryAtIndex(int32_t index);
    // The skin at the index of the matching list; none at or past its end.
    std::shared_ptr<ICharacterSkin> GetCharacterSkinAtIndex(int32_t index);
    std::shared_ptr<ICostumeSkin> GetCostumeSkinAtIndex(int32_t index);
    std::shared_ptr<IBusinessSkin> GetBusinessSkinAtIndex(int32_t index);
    std::shared_ptr<ISeasonSkin> GetSeasonSkinAtIndex(int32_t index);
    template <class Reference>
    static auto GetSkinAtIndex(std::vector<Reference>& list, int32_t index) -> decltype(list[0].skin()) {
        if (index < 0 || size_t(index) >= list.size())
            return nullptr;
        return list[size_t(index)].skin();
    }

    const std::vector<AltCurrencyData>& altCurrencies() const { return _altCurrencies; }
    const std::vector<BlueprintRef>& mainCharacterMapPanelList() const { return _mainCharacterMapPanelList; }
    const std::vector<BlueprintRef>& eventLoadingBackgroundList() const {
        return _eventLoadingBackgroundList;
    }
    const std::string& familyName() const { return _familyName; }
    const std::vector<Story>& storyDataList() const { return _storyDataList; }
    std::vector<Story>& storyDataList() { return _storyDataList; }
    const auto& characterSkinData() const { return _characterSkinData; }
    const auto& costumeSkinData() const { return _costumeSkinData; }
    const auto& businessSkinData() const { return _businessSkinData; }
    const auto& seasonSkinData() const { return _seasonSkinData; }

    // --- stored fields ---
    std::vector<AltCurrencyData> _altCurrencies;
    Moorfield::Services::AssetManagement::AssetReferenceEventThemeSettings _themeSettings;
    std::vector<BlueprintRef> _mainCharacterMapPanelList;
    std::vector<BlueprintRef> _eventLoadingBackgroundList;
    std::string _familyName;
    std::vector<Story> _storyDataList;
    std::vector<Moorfield::Services::AssetManagement::AssetReferenceCharacterSkinData> _characterSkinData;
    std::vector<Moorfield::Services::AssetManagement::AssetReferenceCostumeSkinData> _costumeSkinData;
    std::vector<Moorfield::Services::AssetManagement::AssetReferenceEventBusinessSkinData> _businessSkinData;
    std::vector<Moorfield::Services::AssetManagement::AssetReferenceSeasonSkinData> _seasonSkinData;
};

// Registers the skin, its parts, its references and the mapping records. Idempotent.
void RegisterEventSkinTypes();
