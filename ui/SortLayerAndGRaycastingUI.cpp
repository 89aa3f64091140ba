/*
 * Start checks the configured layer name before it touches the node, then finds or adds the canvas
 * and the raycaster, so a node that already has either one gets no second.
 */
#include "ui/SortLayerAndGRaycastingUI.h"

#include "core/Debug.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"

void SortLayerAndGRaycastingUI::Start() {
    if (Engine::SortingLayers::IndexOf(_targetLayer) < 0) {
        Moorfield::Core::Debug::LogError("SortLayerAndGrayCastingUI: SortingLayer target is wrong " +
                                         node()->name());
        return;
    }
    Engine::Canvas* canvas = node()->GetComponent<Engine::Canvas>();
    if (canvas == nullptr)
        canvas = node()->AddComponent<Engine::Canvas>();
    // The layer name is set together with the flag that lets this canvas sort apart from its
    // parent. Both are plain member writes, so SortingChanged has to follow them to have the new
    // values taken up.
    canvas->overrideSorting = true;
    canvas->sortingLayerName = _targetLayer;
    canvas->SortingChanged();
    if (node()->GetComponent<Engine::GraphicRaycaster>() == nullptr)
        node()->AddComponent<Engine::GraphicRaycaster>();
}

void SortLayerAndGRaycastingUI::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<SortLayerAndGRaycastingUI, Engine::SerializableComponent>(
            "SortLayerAndGRaycastingUI",
            {F::Field("_targetLayer", &SortLayerAndGRaycastingUI::_targetLayer)});
        return true;
    }();
    (void)once;
}
