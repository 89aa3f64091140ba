#pragma once
// MapScreenPanelList: the business panels of the map, one per active business
// of the season, made from the map configuration's panel blueprints under the
// business container. Each new panel goes first among its siblings, so the
// container lists the last business first while `mapPanelList` keeps season
// order. A business whose blueprint entry is empty, or past the end of its
// list, gets no panel (the latter is logged: the content is short).
//
// A built panel becomes its business's panel through its MapPanelItem's
// Setup with the map screen as host (or through `setupPanel` when one is
// installed instead).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Documents.h"
#include "engine/Object.h"
#include "map/MapPanelLayout.h"

class BusinessData;
class CharacterData;
class MapPanelBlueprintList;
class MapPanelHost;

class MapScreenPanelList : public Engine::SerializableComponent {
public:
    struct Panel {
        Engine::Ref<Engine::Node> node;
        Engine::Ref<MapPanelItem> item;
        std::shared_ptr<BusinessData> businessData;
        BusinessOrientation orientation = BusinessOrientation::Right;
        int panelType = MapPanelLayout::PANEL_TYPE_NORMAL;
        // The entry of its list the panel was made from.
        int blueprintIndex = 0;
    };
    using PanelSetup = std::function<void(Engine::Node* panel, const std::shared_ptr<BusinessData>& business,
                                          BusinessOrientation orientation)>;

    // --- set in the scene ---
    Engine::NodeReference mapBusinessContainer;

    PanelSetup setupPanel;
    // Handed to every panel's Setup.
    MapPanelHost* mapScreen = nullptr;

    static void RegisterType();

    // Rebuilds the panels for the businesses from the two lists (normal and end).
    void Setup(const std::vector<std::shared_ptr<BusinessData>>& businesses,
               const MapPanelBlueprintList* normal, const MapPanelBlueprintList* end);
    // Lists a panel the scene already holds (one not made from the lists), after the others.
    void AddExistingPanel(MapPanelItem& item, std::shared_ptr<BusinessData> business,
                          BusinessOrientation orientation);
    // Forgets the panels and destroys every child of the container.
    void Clear();

    const std::vector<Panel>& mapPanelList() const { return _mapPanelList; }
    // The first panel of the business; null when it has none.
    const Panel* GetMapPanel(const BusinessData* business) const;
    // In season order, the panels whose business the character improves: all
    // of them for a character that acts on every business, else its business's,
    // and with includeAssociatedBusinesses those that list it among their characters.
    std::vector<MapPanelItem*> GetMapPanelList(const CharacterData& character,
                                               bool includeAssociatedBusinesses) const;
    // The node of the panel at the index of season order; null past the end.
    Engine::Node* GetNthBusinessPanel(size_t index) const;

private:
    void AddMapItem(const std::shared_ptr<BusinessData>& business, const MapPanelLayout::PanelChoice& choice,
                    const MapPanelBlueprintList* normal, const MapPanelBlueprintList* end);

    std::vector<Panel> _mapPanelList;
};
