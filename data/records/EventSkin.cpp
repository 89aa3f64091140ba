/*
 * Answers the look-ups on an event's skin and registers the skin's types for reading from stored
 * data. Currencies are found by value, while panels, stories and skins are found by index, where
 * an index outside the list gives an empty result instead of failing. Art, theme and skins sit
 * behind asset references that load when read, so a look-up can trigger a load.
 * RegisterEventSkinTypes ties the stored field names to the members these look-ups read.
 */
#include "data/records/EventSkin.h"

#include <string>

#include "core/Debug.h"
#include "data/records/CoreFieldCodecs.h"

using Moorfield::Services::AssetManagement::LoadedAsset;

// Fills only the held pictures and leaves both sprite references unassigned, so a null picture
// passed here reads back as none.
EventSkin::AltCurrencyData::AltCurrencyData(UserDataCurrency currency, std::string name,
                                            std::shared_ptr<const Engine::Sprite> sprite,
                                            std::shared_ptr<const Engine::Sprite> addButton,
                                            Engine::Color hudText)
    : _currency(currency),
      _name(std::move(name)),
      _hudTextColor(hudText),
      _heldSprite(std::move(sprite)),
      _heldAddButtonSprite(std::move(addButton)) {}

// A held picture wins over the stored reference. The reference is loaded only when it has a path,
// so an unset picture gives none without a load being tried.
std::shared_ptr<const Engine::Sprite> EventSkin::AltCurrencyData::currencySprite() const {
    if (_heldSprite != nullptr)
        return _heldSprite;
    return _currencySprite.IsAssetPathAssigned() ? LoadedAsset(_currencySprite) : nullptr;
}

std::shared_ptr<const Engine::Sprite> EventSkin::AltCurrencyData::addButtonSprite() const {
    if (_heldAddButtonSprite != nullptr)
        return _heldAddButtonSprite;
    return _addButtonSprite.IsAssetPathAssigned() ? LoadedAsset(_addButtonSprite) : nullptr;
}

// The plain assignment also takes the private held pictures. They must come along, since they win
// over the references: otherwise an entry with its own held picture would go on showing it after
// the copy.
void EventSkin::AltCurrencyData::CopyValues(const AltCurrencyData& other) {
    *this = other;
}

// Tells a story without a text (none) from one whose text is there to localize, which a bare
// GetLocalized could not.
std::optional<std::string> EventSkin::Story::displayName() const {
    if (!_displayName.text())
        return std::nullopt;
    return _displayName.GetLocalized();
}

// The result points into _altCurrencies, so it must not be kept across a change to that list.
const EventSkin::AltCurrencyData* EventSkin::GetAlternativeCurrency(UserDataCurrency currency) const {
    for (const AltCurrencyData& entry : _altCurrencies)
        if (entry.currency() == currency)
            return &entry;
    return nullptr;
}

// None means that no entry has the currency; an entry without a text still gives "".
std::optional<std::string> EventSkin::GetLocalizaedAltCurrencyName(UserDataCurrency currency) const {
    if (const AltCurrencyData* entry = GetAlternativeCurrency(currency))
        return entry->name();
    return std::nullopt;
}

// Hands out a bare pointer although the loaded shared pointer is a temporary: the theme stays
// alive because the reference keeps what it loaded. Callers must not hold the pointer longer than
// the skin.
const EventThemeSettings* EventSkin::themeSettings() const {
    if (!_themeSettings.IsAssetPathAssigned())
        return nullptr;
    return LoadedAsset(_themeSettings).get();
}

namespace {

// Takes the list as non-const because reading a reference may load its asset and store it there.
EventSkin::Blueprint BlueprintAt(
    std::vector<Moorfield::Services::AssetManagement::AssetReferenceBlueprint>& list, int32_t index,
    const char* listName) {
    // The sign is tested before the cast to size_t. With three entries, 0 to 2 pass, while -1 and
    // 3 are logged with the list's name and size.
    if (index < 0 || size_t(index) >= list.size()) {
        Moorfield::Core::Debug::LogError(std::string("EventSkin: no ") + listName + " at index " +
                                         std::to_string(index) + " (the list holds " +
                                         std::to_string(list.size()) + ").");
        return nullptr;
    }
    return list[size_t(index)].asset();
}

}  // namespace

EventSkin::Blueprint EventSkin::GetMainCharacterMapPanel(int32_t index) {
    return BlueprintAt(_mainCharacterMapPanelList, index, "main character map panel");
}

EventSkin::Blueprint EventSkin::GetEventLoadingBackground(int32_t index) {
    return BlueprintAt(_eventLoadingBackgroundList, index, "loading background");
}

// Returns a copy, so changing it does not touch the skin; storyDataList() gives the entries
// themselves. A bad index is not logged, and NULL_MAPPING (-1) simply gives the empty story.
EventSkin::Story EventSkin::GetStoryAtIndex(int32_t index) {
    if (index < 0 || size_t(index) >= _storyDataList.size())
        return Story{};
    return _storyDataList[size_t(index)];
}

// Unlike the blueprint look-ups, the four skin look-ups stay silent on a bad index. Null can also
// mean that the entry's asset did not load or does not implement the skin interface, so callers
// cannot tell these cases apart.
std::shared_ptr<ICharacterSkin> EventSkin::GetCharacterSkinAtIndex(int32_t index) {
    return GetSkinAtIndex(_characterSkinData, index);
}
std::shared_ptr<ICostumeSkin> EventSkin::GetCostumeSkinAtIndex(int32_t index) {
    return GetSkinAtIndex(_costumeSkinData, index);
}
std::shared_ptr<IBusinessSkin> EventSkin::GetBusinessSkinAtIndex(int32_t index) {
    return GetSkinAtIndex(_businessSkinData, index);
}
std::shared_ptr<ISeasonSkin> EventSkin::GetSeasonSkinAtIndex(int32_t index) {
    return GetSkinAtIndex(_seasonSkinData, index);
}

// The work sits in the initialiser of a function-local static, so it runs on the first call and
// later calls return at once.
void RegisterEventSkinTypes() {
    static const bool once = [] {
        using Engine::Fields;
        namespace AM = Moorfield::Services::AssetManagement;
        // The types that the skin's fields are made of come first, then the mapping records and
        // the skin itself. Put a new part type above the record that uses it.
        Engine::RegisterBuiltInAssetTypes();
        AM::RegisterConfigurationReferenceTypes();
        RegisterEventThemeTypes();
        RegisterMapPanelMappingTypes();
        // The names are spelled out as strings, apart from the C++ types: renaming a class does
        // not change the name it is registered under.
        AM::RegisterReferenceType<AM::AssetReferenceEventThemeSettings>("AssetReferenceEventThemeSettings");
        AM::RegisterReferenceType<AM::AssetReferenceCharacterSkinData>("AssetReferenceCharacterSkinData");
        AM::RegisterReferenceType<AM::AssetReferenceCostumeSkinData>("AssetReferenceCostumeSkinData");
        AM::RegisterReferenceType<AM::AssetReferenceEventBusinessSkinData>(
            "AssetReferenceEventBusinessSkinData");
        AM::RegisterReferenceType<AM::AssetReferenceSeasonSkinData>("AssetReferenceSeasonSkinData");
        Fields::Register<SkinMapping>("SkinMapping", {Fields::Field("balance", &SkinMapping::balance),
                                                      Fields::Field("skin", &SkinMapping::skin)});
        Fields::Register<BusinessSkinMapping>(
            "BusinessSkinMapping", {Fields::Field("business", &BusinessSkinMapping::business),
                                    Fields::Field("characters", &BusinessSkinMapping::characters)});
        using M = EventSkinMappings;
        Fields::Register<EventSkinMappings>(
            "EventSkinMappings",
            {Fields::Field("characters", &M::characters), Fields::Field("costumes", &M::costumes),
             Fields::Field("businesses", &M::businesses), Fields::Field("seasons", &M::seasons),
             Fields::Field("mapPanelMappings", &M::mapPanelMappings), Fields::Field("promos", &M::promos),
             Fields::Field("milestoneListStoryMapping", &M::milestoneListStoryMapping),
             Fields::Field("mapPanel", &M::mapPanel), Fields::Field("loadingScreen", &M::loadingScreen),
             Fields::Field("story", &M::story), Fields::Field("introPlotpoint", &M::introPlotpoint)});
        using A = EventSkin::AltCurrencyData;
        // The defaults given for _currency and _hudTextColor (Cash and opaque black) repeat the
        // member initialisers in the class; change both together. The held pictures are not
        // listed, so they exist only for entries built in code.
        Fields::Register<A>(
            "EventSkin.AltCurrencyData",
            {Fields::Field("_currency", &A::_currency, UserDataCurrency::Cash),
             Fields::Field("_name", &A::_name), Fields::Field("_currencySprite", &A::_currencySprite),
             Fields::Field("_hudTextColor", &A::_hudTextColor, Engine::Color{0, 0, 0, 1}),
             Fields::Field("_addButtonSprite", &A::_addButtonSprite)});
        using S = EventSkin::Story;
        Fields::Register<S>("EventSkin.Story", {Fields::Field("plotpointList", &S::plotpointList),
                                                Fields::Field("_displayName", &S::_displayName)});
        // Each stored field of the skin is listed by hand. A member added to the class is not a
        // registered field until it has a line here.
        Fields::Register<EventSkin, Engine::Asset>(
            "EventSkin",
            {Fields::Field("_altCurrencies", &EventSkin::_altCurrencies),
             Fields::Field("_themeSettings", &EventSkin::_themeSettings),
             Fields::Field("_mainCharacterMapPanelList", &EventSkin::_mainCharacterMapPanelList),
             Fields::Field("_eventLoadingBackgroundList", &EventSkin::_eventLoadingBackgroundList),
             Fields::Field("_familyName", &EventSkin::_familyName),
             Fields::Field("_storyDataList", &EventSkin::_storyDataList),
             Fields::Field("_characterSkinData", &EventSkin::_characterSkinData),
             Fields::Field("_costumeSkinData", &EventSkin::_costumeSkinData),
             Fields::Field("_businessSkinData", &EventSkin::_businessSkinData),
             Fields::Field("_seasonSkinData", &EventSkin::_seasonSkinData)});
        return true;
    }();
    (void)once;
}
