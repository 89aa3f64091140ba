/*
 * Supplies the skin assets' texts, art and scenes, and registers their fields with the engine.
 * Asset getters go through SkinAsset, which turns an unset reference into null, so callers must
 * handle a null asset. BusinessSkinData answers from its own fields, while EventBusinessSkinData
 * resolves its display business and forwards most questions to it. RegisterSkinDataTypes describes
 * the stored fields of all the skin types, so a field added to one of them needs an entry there as
 * well.
 */
#include "events/records/SkinData.h"

#include <algorithm>

#include "data/records/CoreFieldCodecs.h"
#include "data/records/DataReferences.h"

using Moorfield::Services::AssetManagement::LoadedAsset;

namespace {

// A reference with no path names nothing: no load is tried.
template <class R>
auto SkinAsset(const R& reference) -> decltype(LoadedAsset(reference)) {
    // The return type is taken from LoadedAsset, so one helper serves sprites, blueprints and data
    // assets, and nullptr becomes an empty pointer of the matching type.
    return reference.IsAssetPathAssigned() ? LoadedAsset(reference) : nullptr;
}

}  // namespace

// The test is on the localized text and not on whether the field was filled in, so a short name
// that yields no text in the current language also gives way to the display name.
std::string CharacterSkinData::shortDisplayName() const {
    std::string shortName = _shortDisplayName.GetLocalized();
    return shortName.empty() ? _displayName.GetLocalized() : shortName;
}

std::shared_ptr<Engine::Blueprint> CostumeSkinData::displayBlueprint() const {
    return SkinAsset(_display);
}

std::string CostumeSkinData::displayName() const {
    std::string own = _displayName.GetLocalized();
    if (!own.empty())
        return own;
    // The default name comes from a wired function that may be unfilled; the result is then the
    // empty string instead of a call that throws.
    const auto& fallback = CostumeSources::Get().defaultCostumeDisplayName;
    return fallback ? fallback() : std::string();
}

std::shared_ptr<Engine::Sprite> BusinessSkinData::iconSprite() const {
    return SkinAsset(_iconSpriteAssetReference);
}
std::shared_ptr<Engine::Blueprint> BusinessSkinData::businessBlueprint() const {
    return SkinAsset(_businessBlueprintAssetReference);
}
// Not const because the first successful pass fills the cache. The result is a copy, so a caller
// can change its list without touching the kept one.
std::vector<std::shared_ptr<Engine::Blueprint>> BusinessSkinData::flatBusinessBlueprints() {
    // An empty cache means "not loaded yet". Once filled it wins, so references changed afterwards
    // have no effect on this object.
    if (!_flatBusinessBlueprintsCache.empty() || _flatBusinessBlueprintsAssetReference.empty())
        return _flatBusinessBlueprintsCache;
    std::vector<std::shared_ptr<Engine::Blueprint>> loaded;
    loaded.reserve(_flatBusinessBlueprintsAssetReference.size());
    // An unset reference still adds a null entry, which keeps positions in step with the
    // references: three references with the second unset give three entries, the middle one null.
    // Callers must check each entry.
    for (BlueprintRef& reference : _flatBusinessBlueprintsAssetReference)
        loaded.push_back(SkinAsset(reference));
    // The cache is replaced only after the whole list is built, so a load that throws leaves it
    // empty and the next call starts over.
    _flatBusinessBlueprintsCache = std::move(loaded);
    return _flatBusinessBlueprintsCache;
}
std::shared_ptr<Engine::Sprite> BusinessSkinData::smallIconSprite() const {
    return SkinAsset(_smallIconSpriteAssetReference);
}
std::shared_ptr<Engine::Asset> BusinessSkinData::unlockBusinessPlotPoint() const {
    return SkinAsset(_unlockBusinessPlotPointAssetReference);
}

// The forwarding getters below all start here and test the result, so an event business without a
// display business gives nulls, empty lists, false or empty text instead of failing.
std::shared_ptr<BusinessData> EventBusinessSkinData::businessDiplayReference() const {
    return SkinAsset(_businessDisplay);
}
// Uses this skin's own reference, so the reveal scene does not depend on the display business
// being found.
std::shared_ptr<Engine::Asset> EventBusinessSkinData::unlockBusinessPlotPoint() const {
    return SkinAsset(_unlockBusinessPlotPointAssetReference);
}
// Two steps can each end in null: finding the display business, then its icon. smallIconSprite
// calls this too, so a change here alters both icons.
std::shared_ptr<Engine::Sprite> EventBusinessSkinData::iconSprite() const {
    const std::shared_ptr<BusinessData> display = businessDiplayReference();
    return display != nullptr ? display->iconSprite() : nullptr;
}
std::shared_ptr<Engine::Blueprint> EventBusinessSkinData::businessBlueprint() const {
    const std::shared_ptr<BusinessData> display = businessDiplayReference();
    return display != nullptr ? display->businessBlueprint() : nullptr;
}
// No list is kept here; each call asks the display business, and any caching is left to it.
std::vector<std::shared_ptr<Engine::Blueprint>> EventBusinessSkinData::flatBusinessBlueprints() {
    const std::shared_ptr<BusinessData> display = businessDiplayReference();
    return display != nullptr ? display->flatBusinessBlueprints()
                              : std::vector<std::shared_ptr<Engine::Blueprint>>{};
}
// Asks the display business directly instead of loading the list to see whether it is empty.
bool EventBusinessSkinData::hasFlatBusinessBlueprints() {
    const std::shared_ptr<BusinessData> display = businessDiplayReference();
    return display != nullptr && display->hasFlatBusinessBlueprints();
}
// The empty list given without a display business makes GetRenovationOffset return the zero
// vector.
std::vector<Engine::Vector3> EventBusinessSkinData::businessRenovationOffsets() const {
    const std::shared_ptr<BusinessData> display = businessDiplayReference();
    return display != nullptr ? display->businessRenovationOffsets() : std::vector<Engine::Vector3>{};
}
bool EventBusinessSkinData::isTopBusiness() const {
    const std::shared_ptr<BusinessData> display = businessDiplayReference();
    return display != nullptr && display->isTopBusiness();
}
std::string EventBusinessSkinData::fullName() const {
    const std::shared_ptr<BusinessData> display = businessDiplayReference();
    // The display business's own stored full name, not the one its skin would show.
    return display != nullptr ? display->_fullName.GetLocalized() : std::string();
}
// Without a display business the result is a default-constructed string object, since this getter
// returns by value and has no null to give.
Moorfield::Services::Localization::LocalizableString EventBusinessSkinData::businessOffSeasonUpgradeDialog()
    const {
    const std::shared_ptr<BusinessData> display = businessDiplayReference();
    return display != nullptr ? display->businessOffSeasonUpgradeDialog() : LocalizableString{};
}

std::shared_ptr<PlotPointSequenceData> SeasonSkinData::introPlotPointSequenceData() const {
    return SkinAsset(_introPlotPointSequenceDataAssetReference);
}
std::shared_ptr<PlotPointSequenceData> SeasonSkinData::endSeasonPlotPointSequenceData() const {
    return SkinAsset(_endSeasonPlotPointSequenceDataAssetReference);
}

std::shared_ptr<Engine::Sprite> PromoSkinData::closedCrateIcon() const {
    return SkinAsset(_closedCrateIcon);
}
std::shared_ptr<Engine::Sprite> PromoSkinData::openCrateIcon() const {
    return SkinAsset(_openCrateIcon);
}

// Levels count from 1 and list positions from 0. With three offsets, levels 0 and 1 give position
// 0, level 2 gives position 1, and levels 3 and 9 both give position 2.
Engine::Vector3 BusinessSkinUtils::GetRenovationOffset(const IBusinessSkin& skin, int32_t upgradeLevel) {
    const std::vector<Engine::Vector3> offsets = skin.businessRenovationOffsets();
    // This return must stay ahead of the index step: with a count of 0, any level from 1 up would
    // give position -1.
    if (offsets.empty())
        return Engine::Vector3{0, 0, 0};
    const int64_t count = static_cast<int64_t>(offsets.size());
    // The level is compared as a signed 64-bit number, so a negative level stays negative and
    // takes the first branch; an unsigned comparison would turn it into a huge one and pick the
    // last offset.
    const int64_t index = upgradeLevel < 1 ? 0 : std::min<int64_t>(upgradeLevel, count) - 1;
    return offsets[static_cast<size_t>(index)];
}

namespace {

// Building offsets as {"x", "y", "z"} objects (missing members are 0).
Engine::FieldDescription OffsetsField() {
    return RenovationOffsetsField(&BusinessSkinData::_businessRenovationOffsets);
}

}  // namespace

void RegisterSkinDataTypes() {
    // The static's initializer runs the registration on the first call and is skipped on later
    // ones. The bool exists only to give the static a value to hold.
    static const bool once = [] {
        using Engine::Fields;
        // The built-in assets and the reference types go in ahead of the skin types, whose fields
        // are made of them.
        Engine::RegisterBuiltInAssetTypes();
        Moorfield::Services::AssetManagement::RegisterConfigurationReferenceTypes();
        using C = CharacterSkinData;
        // The quoted names are plain strings that the compiler does not tie to the members, so
        // renaming a member leaves the registered name as it was.
        Fields::Register<C, Engine::Asset>("CharacterSkinData",
                                           {Fields::Field("_displayName", &C::_displayName),
                                            Fields::Field("_shortDisplayName", &C::_shortDisplayName),
                                            Fields::Field("_description", &C::_description)});
        using K = CostumeSkinData;
        Fields::Register<K, Engine::Asset>(
            "CostumeSkinData",
            {Fields::Field("_display", &K::_display), Fields::Field("_displayName", &K::_displayName),
             Fields::Field("_description", &K::_description)});
        using B = BusinessSkinData;
        Fields::Register<B, Engine::Asset>(
            "BusinessSkinData",
            {Fields::Field("_displayName", &B::_displayName),
             Fields::Field("_iconSpriteAssetReference", &B::_iconSpriteAssetReference),
             Fields::Field("_businessBlueprintAssetReference", &B::_businessBlueprintAssetReference),
             Fields::Field("_flatBusinessBlueprintsAssetReference",
                           &B::_flatBusinessBlueprintsAssetReference),
             OffsetsField(),
             Fields::Field("_smallIconSpriteAssetReference", &B::_smallIconSpriteAssetReference),
             Fields::Field("_fullName", &B::_fullName), Fields::Field("_isTopBusiness", &B::_isTopBusiness),
             Fields::Field("_unlockBusinessPlotPointAssetReference",
                           &B::_unlockBusinessPlotPointAssetReference),
             Fields::Field("_businessOffSeasonUpgradeDialog", &B::_businessOffSeasonUpgradeDialog)});
        using E = EventBusinessSkinData;
        // Three fields are the whole stored record; art, offsets and the full name are read
        // through _businessDisplay and have no entry here.
        Fields::Register<E, Engine::Asset>("EventBusinessSkinData",
                                           {Fields::Field("_businessDisplay", &E::_businessDisplay),
                                            Fields::Field("_unlockBusinessPlotPointAssetReference",
                                                          &E::_unlockBusinessPlotPointAssetReference),
                                            Fields::Field("_displayName", &E::_displayName)});
        using S = SeasonSkinData;
        Fields::Register<S, Engine::Asset>(
            "SeasonSkinData",
            {Fields::Field("_displayName", &S::_displayName), Fields::Field("_description", &S::_description),
             Fields::Field("_introPlotPointSequenceDataAssetReference",
                           &S::_introPlotPointSequenceDataAssetReference),
             Fields::Field("_endSeasonPlotPointSequenceDataAssetReference",
                           &S::_endSeasonPlotPointSequenceDataAssetReference)});
        using P = PromoSkinData;
        // The colour given with _backgroundColor repeats the member's initializer in the class, so
        // the two have to be changed together.
        Fields::Register<P, Engine::Asset>(
            "PromoSkinData", {Fields::Field("_lastChanceDialogTitle", &P::_lastChanceDialogTitle),
                              Fields::Field("_lastChanceDialogButtonText", &P::_lastChanceDialogButtonText),
                              Fields::Field("_lastChanceDialogContent", &P::_lastChanceDialogContent),
                              Fields::Field("_subtitle", &P::_subtitle),
                              Fields::Field("_closedCrateIcon", &P::_closedCrateIcon),
                              Fields::Field("_openCrateIcon", &P::_openCrateIcon),
                              Fields::Field("_backgroundColor", &P::_backgroundColor,
                                            Engine::Color{0.686f, 0.239f, 0.239f, 1.0f}),
                              Fields::Field("_displaySubtitle", &P::_displaySubtitle)});
        return true;
    }();
    (void)once;
}
