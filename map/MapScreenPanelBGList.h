#pragma once
// MapScreenPanelBGList: the background pieces behind the business panels, one
// per business, appended under the background container from the last
// business to the first. The piece of a top business is a fence, the first
// plain business met (the one nearest the top) closes the map with clean
// ground when a top business stands above it and with dirt otherwise, and
// every later one takes the plain piece of its own index. An empty entry, or
// one past the end of its list, leaves that business without a piece (logged).
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "engine/Documents.h"
#include "engine/Object.h"
#include "map/MapPanelLayout.h"

class BusinessData;
class MapPanelBlueprintList;
namespace Engine {
class RectTransform;
}

class MapScreenPanelBGList : public Engine::SerializableComponent {
public:
    struct Piece {
        Engine::Ref<Engine::RectTransform> rect;
        size_t business = 0;
        MapPanelLayout::BlueprintList list = MapPanelLayout::BlueprintList::Plain;
        int blueprintIndex = 0;
    };

    // --- set in the scene ---
    Engine::NodeReference mapBGContainer;

    static void RegisterType();

    void Setup(const std::vector<std::shared_ptr<BusinessData>>& businesses,
               const MapPanelBlueprintList* plain, const MapPanelBlueprintList* end);
    // Forgets the pieces and destroys every child of the container.
    void Clear();

    const std::vector<Piece>& mapPanelBGList() const { return _mapPanelBGList; }

private:
    std::vector<Piece> _mapPanelBGList;
};
