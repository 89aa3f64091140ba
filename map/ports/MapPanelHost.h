#pragma once
// The map screen as its business panels use it: the presentations a panel
// asks the map to play, the story scene's lifted button and the notification
// arrows the panels register with, and the scroll those arrows follow. The map screen implements it and hands
// itself to every panel it sets up, with the services it was set up with.
//
// Threading: main thread.

#include "engine/Event.h"
#include "map/ports/MapServices.h"

namespace Engine {
class Node;
class RectTransform;
struct Vector3;
}  // namespace Engine

class Business;
class MapNotificationsPanel;
class MapPanelItem;

class MapPanelHost {
public:
    virtual ~MapPanelHost() = default;

    // The smoke over a panel whose building goes up.
    virtual void PlayBusinessSmoke(MapPanelItem& panel) = 0;
    // The build sequence of a business that has just been built.
    virtual void ShowBusinessBuild(Business& business) = 0;
    // The sparkle over a newly won character's image.
    virtual void ShowCharacterSparkle(const Engine::Vector3& worldPosition, Engine::RectTransform* rect) = 0;
    // Whether the node is the button the running story scene lifts above its dim.
    virtual bool IsActivePlotPointButton(const Engine::Node* button) const = 0;
    // Whether the HUD lets screen buttons act now.
    virtual bool canUseScreenButtons() const = 0;
    // Whether a map sparkle sequence runs (panel taps are dropped meanwhile).
    virtual bool businessSparkleSequenceActive() const = 0;
    // The map's notification arrows; null when the map has none.
    virtual MapNotificationsPanel* notificationsPanel() = 0;
    // Raised on every change of the map's scroll position.
    virtual Engine::Subscribable<>& onScrollMap() = 0;
    // Scrolls the map so the node comes into view.
    virtual void ScrollToFrame(Engine::Node* target) = 0;
    // Shows or hides the map's own HUD elements (goal display, event and
    // season buttons) around a full-screen reveal; a map without them ignores it.
    virtual void ToggleMapHudElements(bool state) { (void)state; }
    // The running services the map was set up with, for the panel to work with.
    virtual const MapServices& services() const = 0;
};
