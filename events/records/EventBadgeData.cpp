/*
 * Turns the stored badge data into usable values: the two date texts are parsed again at each
 * call, and a badge's blueprint is fetched only when its reference has a path. The registration
 * describes the stored fields to the field registry.
 */
#include "events/records/EventBadgeData.h"

#include <algorithm>

#include "data/records/CoreFieldCodecs.h"
#include "engine/ui/UiFields.h"

namespace {

Engine::DateTime ReadDate(const std::string& text) {
    Engine::DateTime date;
    // TryParse reports failure through its result, so a bad text needs no exception handling here.
    return Engine::DateTime::TryParse(text, date) ? date : Engine::DateTime::MinValue();
}

}  // namespace

std::shared_ptr<Engine::Blueprint> EventBadgeData::EventBadge::badge() const {
    return _badge.IsAssetPathAssigned() ? Moorfield::Services::AssetManagement::LoadedAsset(_badge) : nullptr;
}

// An empty list matches no platform, so a badge has to name each platform it is meant for.
bool EventBadgeData::EventBadge::IsValidPlatform(Engine::RuntimePlatform running) const {
    return std::find(_validPlatforms.begin(), _validPlatforms.end(), running) != _validPlatforms.end();
}

Engine::DateTime EventBadgeData::badgeVisibilityStartTime() const {
    return ReadDate(_badgeVisibilityStartTime);
}

Engine::DateTime EventBadgeData::badgeVisibilityEndTime() const {
    return ReadDate(_badgeVisibilityEndTime);
}

void RegisterEventBadgeTypes() {
    static const bool once = [] {
        using Engine::Fields;
        using B = EventBadgeData::EventBadge;
        Engine::RegisterBuiltInAssetTypes();
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        Fields::Register<B>(
            "EventBadgeData.EventBadge",
            {Fields::Field("_badge", &B::_badge), Fields::Field("_anchoredPosition", &B::_anchoredPosition),
             Fields::Field("_validPlatforms", &B::_validPlatforms)});
        // The two date texts repeat the member initialisers in the header; change both places
        // together.
        Fields::Register<EventBadgeData, Engine::Asset>(
            "EventBadgeData",
            {Fields::Field("_badgeVisibilityStartTime", &EventBadgeData::_badgeVisibilityStartTime,
                           std::string("6/6/2017 00:00:00 AM")),
             Fields::Field("_badgeVisibilityEndTime", &EventBadgeData::_badgeVisibilityEndTime,
                           std::string("6/7/2017 00:00:00 AM")),
             Fields::Field("_badges", &EventBadgeData::_badges)});
        return true;
    }();
    (void)once;
}
