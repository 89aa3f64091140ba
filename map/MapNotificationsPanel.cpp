/*
 * Keeps a list of map targets keyed by address and shows an up or down arrow while a target lies
 * above or below the panel's own world rectangle. Adding or removing an entry, scrolling the map
 * and toggling the arrows all lead to Refresh, which drops dead targets, picks the nearest one
 * each way and stores it as an index into the list. The press handlers read that index back and
 * ask the map screen to scroll there, so the indices must never outlive a change to the list.
 */
#include "map/MapNotificationsPanel.h"

#include <algorithm>
#include <limits>

#include "core/Debug.h"
#include "core/geometry/LayoutRectExtensions.h"
#include "engine/Transform.h"
#include "map/ports/MapPanelHost.h"

namespace {

using Moorfield::Core::Debug;

void SetActiveMapNotificationsPanel(Engine::Node* node, bool active) {
    if (node != nullptr && node->activeSelf() != active)
        node->SetActive(active);
}

}  // namespace

void MapNotificationsPanel::SetMapScreen(MapPanelHost* mapScreen) {
    mapScreen_ = mapScreen;
    // The callback captures this, so OnDestroy has to drop the subscription; passing a null map
    // screen drops it here too.
    scroll_ = mapScreen != nullptr ? mapScreen->onScrollMap().Subscribe([this] { Refresh(); })
                                   : Engine::Subscription();
}

void MapNotificationsPanel::Start() {
    Refresh();
}

void MapNotificationsPanel::OnDestroy() {
    scroll_ = Engine::Subscription();
    mapScreen_ = nullptr;
}

// The key is compared by address and never dereferenced.
bool MapNotificationsPanel::IsNotificationRegistered(const void* notificationData) const {
    return std::any_of(mapNotifications_.begin(), mapNotifications_.end(), [&](const MapNotification& entry) {
        return entry.notificationData == notificationData;
    });
}

void MapNotificationsPanel::AddNotification(const void* notificationData, Engine::Node* scrollTo,
                                            Engine::RectTransform* pinTo) {
    if (notificationData == nullptr || IsNotificationRegistered(notificationData)) {
        Debug::LogError("[MapNotificationsPanel] a notification is added twice or without a key");
        return;
    }
    MapNotification entry;
    entry.notificationData = notificationData;
    entry.scrollTo = scrollTo;
    // Without a pin target the entry falls back to the scroll target's own RectTransform, or to
    // null when there is no scroll target either.
    entry.pinTo =
        pinTo != nullptr ? pinTo : (scrollTo ? scrollTo->GetComponent<Engine::RectTransform>() : nullptr);
    mapNotifications_.push_back(entry);
    Refresh();
}

void MapNotificationsPanel::RemoveNotification(const void* notificationData) {
    const auto found = std::find_if(
        mapNotifications_.begin(), mapNotifications_.end(),
        [&](const MapNotification& entry) { return entry.notificationData == notificationData; });
    if (found == mapNotifications_.end()) {
        Debug::LogError("[MapNotificationsPanel] a notification that is not registered is removed");
        return;
    }
    mapNotifications_.erase(found);
    // Erasing shifts the later entries down, so the stored indices are wrong until Refresh
    // recomputes them.
    Refresh();
}

void MapNotificationsPanel::RemoveAllNotifications() {
    mapNotifications_.clear();
    closestAbove_.reset();
    closestBelow_.reset();
}

void MapNotificationsPanel::ShowArrows(bool show) {
    // The flag affects just the arrow nodes: Refresh still finds the nearest targets while they
    // are hidden.
    hidden_ = !show;
    Refresh();
}

// The result points into the vector, so use it at once and don't keep it across an add, a removal
// or a Refresh.
const MapNotificationsPanel::MapNotification* MapNotificationsPanel::closestAbove() const {
    return closestAbove_ ? &mapNotifications_[*closestAbove_] : nullptr;
}

const MapNotificationsPanel::MapNotification* MapNotificationsPanel::closestBelow() const {
    return closestBelow_ ? &mapNotifications_[*closestBelow_] : nullptr;
}

void MapNotificationsPanel::Refresh() {
    // Cleared before the early return below, so that no old index survives a pass that finds no
    // rectangle.
    closestAbove_.reset();
    closestBelow_.reset();
    const auto* rect = node()->GetComponent<Engine::RectTransform>();
    if (rect == nullptr)
        return;
    // The panel spans the screen over the map; its world rectangle is the
    // band the player sees (y up, so its top is the rectangle's origin).
    const Engine::Rect band = Moorfield::Core::LayoutRectExtensions::GetWorldRect(*rect);
    const float top = band.y;
    const float bottom = band.y + band.height;
    const float span = top - bottom;
    float bestAbove = std::numeric_limits<float>::max();
    float bestBelow = std::numeric_limits<float>::max();
    // Targets that are gone are dropped here; the nearest are found among the rest.
    std::erase_if(mapNotifications_,
                  [](const MapNotification& entry) { return entry.scrollTo.Get() == nullptr; });
    // A band without height would divide by zero; skipping the search leaves both indices empty
    // and turns both arrows off.
    if (span > 0) {
        for (size_t i = 0; i < mapNotifications_.size(); ++i) {
            // Height as a share of the band, 0 at the bottom and 1 at the top. With bottom 0 and
            // top 10, a target at 12 gives 1.2, so it is 0.2 above; one at -3 gives -0.3, so it is
            // 0.3 below; one at 5 counts for neither arrow.
            const float y =
                (Engine::GetTransform(mapNotifications_[i].scrollTo.Get())->position().y - bottom) / span;
            const float below = -y;
            if (below > 0 && below < bestBelow) {
                bestBelow = below;
                closestBelow_ = i;
            }
            const float above = y - 1;
            if (above > 0 && above < bestAbove) {
                bestAbove = above;
                closestAbove_ = i;
            }
        }
    }
    SetActiveMapNotificationsPanel(upArrow.Get(), !hidden_ && closestAbove_.has_value());
    SetActiveMapNotificationsPanel(downArrow.Get(), !hidden_ && closestBelow_.has_value());
}

void MapNotificationsPanel::HandlePressUpArrow() {
    if (const MapNotification* target = closestAbove(); target != nullptr && mapScreen_ != nullptr)
        mapScreen_->ScrollToFrame(target->scrollTo.Get());
}

void MapNotificationsPanel::HandlePressDownArrow() {
    if (const MapNotification* target = closestBelow(); target != nullptr && mapScreen_ != nullptr)
        mapScreen_->ScrollToFrame(target->scrollTo.Get());
}

void MapNotificationsPanel::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<MapNotificationsPanel, Engine::SerializableComponent>(
            "MapNotificationsPanel", {F::Field("upArrow", &MapNotificationsPanel::upArrow),
                                      F::Field("downArrow", &MapNotificationsPanel::downArrow)});
        return true;
    }();
    (void)once;
}
