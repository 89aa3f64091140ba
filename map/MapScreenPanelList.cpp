/*
 * Builds one panel node per usable business and keeps a record of each in a list that the lookups
 * search. Setup clears the old panels, asks MapPanelLayout for a choice per business, and
 * AddMapItem turns that choice into a clone, sets it up and records it. Panels already in the
 * scene can join the same list through AddExistingPanel, which has to come after Setup because
 * Setup starts by forgetting everything.
 */
#include "map/MapScreenPanelList.h"

#include <algorithm>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/MapPanelData.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "map/MapPanelItem.h"

using Moorfield::Core::Debug;

void MapScreenPanelList::RegisterType() {
    Engine::Fields::Register<MapScreenPanelList, Engine::SerializableComponent>(
        "MapScreenPanelList",
        {Engine::Fields::Field("mapBusinessContainer", &MapScreenPanelList::mapBusinessContainer)});
}

void MapScreenPanelList::Clear() {
    _mapPanelList.clear();
    Engine::Node* container = mapBusinessContainer.Get();
    if (container == nullptr)
        return;
    // Detached first, so the container's count drops now and not at the end of the frame.
    while (container->childCount() > 0) {
        Engine::Node* child = container->GetChild(0);
        child->SetParent(nullptr);
        Engine::Node::Destroy(child);
    }
}

// The panel type and blueprint index keep their defaults here, so a blueprintIndex of 0 does not
// prove that the panel came from entry 0 of a list.
void MapScreenPanelList::AddExistingPanel(MapPanelItem& item, std::shared_ptr<BusinessData> business,
                                          BusinessOrientation orientation) {
    Panel panel;
    panel.node = item.node();
    panel.item = &item;
    panel.businessData = std::move(business);
    panel.orientation = orientation;
    _mapPanelList.push_back(std::move(panel));
}

std::vector<MapPanelItem*> MapScreenPanelList::GetMapPanelList(const CharacterData& character,
                                                               bool includeAssociatedBusinesses) const {
    std::vector<MapPanelItem*> found;
    const DataManager* data = DataManager::instance();
    const BusinessData* own = character.upgradeBusinessData();
    for (const Panel& panel : _mapPanelList) {
        MapPanelItem* item = panel.item.Get();
        if (item == nullptr)
            continue;
        // The check on own matters: without it a character with no business would match a panel
        // that has no business data, null being equal to null.
        bool improves =
            character.affectAllBusinesses() || (own != nullptr && own == panel.businessData.get());
        // The associated characters are searched only when the cheaper tests fail. Characters are
        // compared by address, so the argument must be the very object that the data manager
        // lists, not a copy.
        if (!improves && includeAssociatedBusinesses && data != nullptr && panel.businessData != nullptr)
            if (const auto* associated = data->GetAssociatedCharacters(panel.businessData.get()))
                improves = std::any_of(
                    associated->begin(), associated->end(),
                    [&](const std::shared_ptr<CharacterData>& each) { return each.get() == &character; });
        if (improves)
            found.push_back(item);
    }
    return found;
}

void MapScreenPanelList::Setup(const std::vector<std::shared_ptr<BusinessData>>& businesses,
                               const MapPanelBlueprintList* normal, const MapPanelBlueprintList* end) {
    Clear();
    const size_t count = businesses.size();
    for (size_t i = 0; i < count; ++i) {
        const std::shared_ptr<BusinessData>& business = businesses[i];
        if (business == nullptr) {
            Debug::LogError("MapScreenPanelList: business " + std::to_string(i) +
                            " of the season has no data.");
            continue;
        }
        // The layout gets the index and count of the full list, null entries included, so a
        // skipped business does not shift the choices of later ones.
        AddMapItem(business, MapPanelLayout::ChoosePanel(i, count, business->isTopBusiness()), normal, end);
    }
}

void MapScreenPanelList::AddMapItem(const std::shared_ptr<BusinessData>& business,
                                    const MapPanelLayout::PanelChoice& choice,
                                    const MapPanelBlueprintList* normal, const MapPanelBlueprintList* end) {
    Engine::Node* container = mapBusinessContainer.Get();
    if (container == nullptr) {
        Debug::LogError("MapScreenPanelList: no business container is set.");
        return;
    }
    const MapPanelBlueprintList* list = choice.list == MapPanelLayout::BlueprintList::End ? end : normal;
    // A negative choice means the next entry in turn, counted by the children already in the
    // container: with two panels built, the third takes entry 2. A business that got no panel does
    // not advance this count, so the next such choice takes the entry it would have had.
    const int index = choice.index >= 0 ? choice.index : static_cast<int>(container->childCount());
    if (list == nullptr || index >= static_cast<int>(list->assetBlueprintsList().size())) {
        Debug::LogError("MapScreenPanelList: no panel blueprint " + std::to_string(index) + " for " +
                        business->name);
        return;
    }
    const std::shared_ptr<Engine::Blueprint> blueprint = list->At(index);
    if (blueprint == nullptr)
        return;
    Engine::Node* node = Engine::Documents::InstantiateClone(*blueprint, container);
    if (node == nullptr)
        return;
    node->SetSiblingIndex(0);
    MapPanelItem* item = node->GetComponent<MapPanelItem>();
    // An installed setupPanel replaces the item's own Setup entirely. A node without a
    // MapPanelItem is still recorded: GetMapPanel can return it, while GetMapPanelList passes over
    // it.
    if (setupPanel)
        setupPanel(node, business, choice.orientation);
    else if (item != nullptr)
        item->Setup(business, choice.orientation, mapScreen);
    // Recorded only after its setup, so a lookup made from within that setup does not find this
    // panel yet.
    _mapPanelList.push_back(Panel{node, item, business, choice.orientation, choice.panelType, index});
}

// The result points into the list's storage, so it must not be kept across Setup, AddExistingPanel
// or Clear. Panels whose node is gone are passed over.
const MapScreenPanelList::Panel* MapScreenPanelList::GetMapPanel(const BusinessData* business) const {
    for (const Panel& panel : _mapPanelList)
        if (panel.businessData.get() == business && panel.node)
            return &panel;
    return nullptr;
}

// The index counts recorded panels, not businesses: if the second of three businesses got no
// panel, index 1 gives the third one's node.
Engine::Node* MapScreenPanelList::GetNthBusinessPanel(size_t index) const {
    return index < _mapPanelList.size() ? _mapPanelList[index].node.Get() : nullptr;
}
