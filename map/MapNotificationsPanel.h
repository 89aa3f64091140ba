#pragma once
// MapNotificationsPanel: the arrows at the top and bottom edge of the map
// that point at items wanting the player's attention (cash to collect, an
// affordable build, a character, a repeater or a trade waiting) outside the
// visible band. Items register one notification per key, usually one of
// their own UI objects; a tap on an arrow scrolls to the nearest item in
// that direction. A notification whose scroll target is gone is dropped at
// the next refresh.
//
// Adding a key twice or removing one that is not registered is logged and
// otherwise ignored, so a caller's slip never corrupts the registry.
//
// Threading: main thread.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"

class MapPanelHost;

class MapNotificationsPanel : public Engine::SerializableComponent {
public:
    struct MapNotification {
        const void* notificationData = nullptr;
        Engine::Ref<Engine::Node> scrollTo;
        Engine::Ref<Engine::RectTransform> pinTo;
    };

    Engine::NodeReference upArrow;
    Engine::NodeReference downArrow;

    // The map whose scroll the arrows follow; the map screen sets it.
    void SetMapScreen(MapPanelHost* mapScreen);

    bool IsNotificationRegistered(const void* notificationData) const;
    void AddNotification(const void* notificationData, Engine::Node* scrollTo, Engine::RectTransform* pinTo);
    void RemoveNotification(const void* notificationData);
    void RemoveAllNotifications();
    void ShowArrows(bool show);
    void Refresh();
    void HandlePressUpArrow();
    void HandlePressDownArrow();

    bool hidden() const { return hidden_; }
    const MapNotification* closestAbove() const;
    const MapNotification* closestBelow() const;
    size_t notificationCount() const { return mapNotifications_.size(); }

    static void RegisterType();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    MapPanelHost* mapScreen_ = nullptr;
    bool hidden_ = false;
    // In registration order: the nearest search keeps the earlier of a tie.
    std::vector<MapNotification> mapNotifications_;
    std::optional<size_t> closestAbove_;
    std::optional<size_t> closestBelow_;
    Engine::Subscription scroll_;
};
