/*
 * Gives access to the dialogs, buttons, reward cards and texts that events share. Blueprints and
 * the goal icon are read through UIAsset and texts through TextOf, and both turn an unset field
 * into an empty result instead of an error. GetRewardCardBlueprint searches the reward displays by
 * class and then reads the match's blueprint the same way. RegisterEventUITypes makes both assets
 * known to the field registry.
 */
#include "data/records/EventUISettings.h"

#include "data/records/CoreFieldCodecs.h"
#include "data/records/DataReferences.h"

MOORFIELD_RECORD_DESCRIBE(EventUISettings::RewardDisplay, MOORFIELD_EVENT_REWARD_DISPLAY)
MOORFIELD_RECORD_DESCRIBE(EventUISettings, MOORFIELD_EVENT_UI_SETTINGS)
MOORFIELD_RECORD_DESCRIBE(EventCommonLocalizationSettings, MOORFIELD_EVENT_COMMON_TEXTS)

using Moorfield::Services::AssetManagement::LoadedAsset;
using BlueprintPtr = EventUISettings::Blueprint;

namespace {

// A reference with no path names nothing: no load is tried.
template <class R>
auto UIAsset(const R& reference) -> decltype(LoadedAsset(reference)) {
    return reference.IsAssetPathAssigned() ? LoadedAsset(reference) : nullptr;
}

// An unset text returns nullopt before any localisation is tried, so a caller can tell it from a
// text that is set. Nothing is kept here: each read of a set text calls GetLocalized again.
std::optional<std::string> TextOf(const Moorfield::Services::Localization::LocalizableString& text) {
    if (!text.text())
        return std::nullopt;
    return text.GetLocalized();
}

}  // namespace

// Does not look at the stored class, so a display whose type() is null still gives its blueprint
// when asked directly.
BlueprintPtr EventUISettings::RewardDisplay::blueprint() const {
    return UIAsset(_blueprint);
}

// A field of its own, separate from EventThemeSettings::goalIcon, which takes the theme's
// alternative icon of Cash.
std::shared_ptr<Engine::Sprite> EventUISettings::goalIcon() const {
    return UIAsset(_goalIcon);
}
BlueprintPtr EventUISettings::eventStartDialog() const {
    return UIAsset(_eventStartDialog);
}
BlueprintPtr EventUISettings::eventInfoDialog() const {
    return UIAsset(_eventInfoDialog);
}
BlueprintPtr EventUISettings::eventCompleteDialog() const {
    return UIAsset(_eventCompleteDialog);
}
BlueprintPtr EventUISettings::eventLeaveDialog() const {
    return UIAsset(_eventLeaveDialog);
}
BlueprintPtr EventUISettings::eventLoadingDialog() const {
    return UIAsset(_eventLoadingDialog);
}
BlueprintPtr EventUISettings::eventComingSoonDialog() const {
    return UIAsset(_eventComingSoonDialog);
}
BlueprintPtr EventUISettings::collectPreviousRewardsDialog() const {
    return UIAsset(_collectPreviousRewardsDialog);
}
BlueprintPtr EventUISettings::eventEnterButton() const {
    return UIAsset(_eventEnterButton);
}
BlueprintPtr EventUISettings::eventCompleteButton() const {
    return UIAsset(_eventCompleteButton);
}
BlueprintPtr EventUISettings::eventLeaveButton() const {
    return UIAsset(_eventLeaveButton);
}
BlueprintPtr EventUISettings::eventComingSoonButton() const {
    return UIAsset(_eventComingSoonButton);
}
BlueprintPtr EventUISettings::waitingForEventResultsButton() const {
    return UIAsset(_waitingForEventResultsButton);
}
BlueprintPtr EventUISettings::collectPreviousRewardsButton() const {
    return UIAsset(_collectPreviousRewardsButton);
}

BlueprintPtr EventUISettings::GetRewardCardBlueprint(const Moorfield::Core::Type* type) const {
    // Needed because type() is null for a display whose class name is not registered. Without this
    // check a null argument would match the first such display and return its blueprint.
    if (type == nullptr)
        return nullptr;
    // Compares type pointers, not names. The first match decides even if its blueprint is unset: a
    // later display of the same class is not tried, and the result is null.
    for (const RewardDisplay& display : _rewardCards)
        if (display.type() == type)
            return display.blueprint();
    return nullptr;
}

using Texts = EventCommonLocalizationSettings;
Texts::Localized Texts::complete() const {
    return TextOf(_complete);
}
// Reads _event; the accessor's name differs from its field, unlike its neighbours.
Texts::Localized Texts::eventString() const {
    return TextOf(_event);
}
Texts::Localized Texts::letsGo() const {
    return TextOf(_letsGo);
}
Texts::Localized Texts::noThanks() const {
    return TextOf(_noThanks);
}
Texts::Localized Texts::collectRewards() const {
    return TextOf(_collectRewards);
}
Texts::Localized Texts::eventRules() const {
    return TextOf(_eventRules);
}
Texts::Localized Texts::backToMainPark() const {
    return TextOf(_backToMainPark);
}
Texts::Localized Texts::returnToParkTitle() const {
    return TextOf(_returnToParkTitle);
}
Texts::Localized Texts::returnToParkContent() const {
    return TextOf(_returnToParkContent);
}
Texts::Localized Texts::stayButton() const {
    return TextOf(_stayButton);
}
Texts::Localized Texts::leaveButton() const {
    return TextOf(_leaveButton);
}
Texts::Localized Texts::eventComplete() const {
    return TextOf(_eventComplete);
}
Texts::Localized Texts::loading() const {
    return TextOf(_loading);
}
Texts::Localized Texts::loadingEventPark() const {
    return TextOf(_loadingEventPark);
}
Texts::Localized Texts::loadingMainPark() const {
    return TextOf(_loadingMainPark);
}

void RegisterEventUITypes() {
    // Runs once, on the first call, and again only if an earlier attempt threw. As in
    // RegisterEventThemeTypes, nothing called in the block may come back to this function.
    static const bool once = [] {
        using Engine::Fields;
        // RegisterEventThemeTypes makes this call and the next one too, so both must tolerate
        // being repeated when the two functions are used in one run.
        Engine::RegisterBuiltInAssetTypes();
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        // Registered ahead of EventUISettings, whose _rewardCards is a vector of these.
        Fields::Register<EventUISettings::RewardDisplay>("EventUISettings.RewardDisplay",
                                                         EventUISettings::RewardDisplay::SerialisedFields());
        Fields::Register<EventUISettings, Engine::Asset>("EventUISettings",
                                                         EventUISettings::SerialisedFields());
        Fields::Register<EventCommonLocalizationSettings, Engine::Asset>(
            "EventCommonLocalizationSettings", EventCommonLocalizationSettings::SerialisedFields());
        // Registers the reference type under its own name, apart from the texts asset registered
        // just above.
        Moorfield::Services::AssetManagement::RegisterReferenceType<
            Moorfield::Services::AssetManagement::AssetReferenceEventCommonLocalizationSettings>(
            "AssetReferenceEventCommonLocalizationSettings");
        return true;
    }();
    (void)once;
}
