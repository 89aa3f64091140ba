/*
 * Turns the business list into top-or-plain flags, lets MapPanelLayout choose a blueprint from
 * them, and clones the choices under the container. A Piece keeps its business index because
 * failed choices leave gaps, so match pieces by that index and not by position. Setup empties only
 * the piece list while Clear also destroys the nodes, so a rebuild needs Clear first.
 */
#include "map/MapScreenPanelBGList.h"

#include "core/Debug.h"
#include "data/records/MapPanelData.h"
#include "economy/records/BusinessData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"

using Moorfield::Core::Debug;

void MapScreenPanelBGList::RegisterType() {
    Engine::Fields::Register<MapScreenPanelBGList, Engine::SerializableComponent>(
        "MapScreenPanelBGList",
        {Engine::Fields::Field("mapBGContainer", &MapScreenPanelBGList::mapBGContainer)});
}

void MapScreenPanelBGList::Clear() {
    _mapPanelBGList.clear();
    Engine::Node* container = mapBGContainer.Get();
    if (container == nullptr)
        return;
    while (container->childCount() > 0) {
        Engine::Node* child = container->GetChild(0);
        // Detaching lets the loop end: the next GetChild(0) then gives another child.
        child->SetParent(nullptr);
        Engine::Node::Destroy(child);
    }
}

void MapScreenPanelBGList::Setup(const std::vector<std::shared_ptr<BusinessData>>& businesses,
                                 const MapPanelBlueprintList* plain, const MapPanelBlueprintList* end) {
    _mapPanelBGList.clear();
    Engine::Node* container = mapBGContainer.Get();
    if (container == nullptr || businesses.empty())
        return;
    std::vector<bool> isTop;
    isTop.reserve(businesses.size());
    // A null business still adds a flag (false), so flag positions stay equal to business indices:
    // top, null, plain gives true, false, false.
    for (const auto& business : businesses)
        isTop.push_back(business != nullptr && business->isTopBusiness());
    for (const MapPanelLayout::BackgroundChoice& choice : MapPanelLayout::ChooseBackgrounds(isTop)) {
        const MapPanelBlueprintList* list = choice.list == MapPanelLayout::BlueprintList::End ? end : plain;
        // A null list ends up like an empty entry: logged, and the next choice is still tried.
        const std::shared_ptr<Engine::Blueprint> blueprint = list ? list->At(choice.index) : nullptr;
        if (blueprint == nullptr) {
            Debug::LogError("MapScreenPanelBGList: no background blueprint " + std::to_string(choice.index) +
                            " for business " + std::to_string(choice.business));
            continue;
        }
        Engine::Node* node = Engine::Documents::InstantiateClone(*blueprint, container);
        if (node == nullptr)
            continue;
        _mapPanelBGList.push_back(
            Piece{node->GetComponent<Engine::RectTransform>(), choice.business, choice.list, choice.index});
    }
}
