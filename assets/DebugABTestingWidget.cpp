/*
 * Colours two images from A/B resources when the widget starts, and later adds list rows on
 * request. Start also takes the row template out of the scene and deactivates it, so
 * DisplayInputValue has to give each copy a parent and switch it on again.
 */
#include "assets/DebugABTestingWidget.h"

#include <mutex>

#include "assets/ABResources.h"
#include "engine/Transform.h"

namespace Moorfield::Services {

void DebugABTestingWidget::Start() {
    // The template leaves the list so it is never shown as a row itself.
    if (FieldRowDisplay* source = _listDisplaySource.Get()) {
        source->node()->SetParent(nullptr);
        source->node()->SetActive(false);
    }
    if (Engine::Image* square = _square.Get()) {
        // Saved before the override, since the designed colour is what the resource gets as its
        // fallback.
        _defaultSquareColor = square->color;
        square->color = DebugABResourceData("Square", _defaultSquareColor).GetResource().colour;
    }
    if (Engine::Image* circle = _circle.Get()) {
        _defaultCircleColor = circle->color;
        circle->color = DebugABResourceData("Circle", _defaultCircleColor).GetResource().colour;
    }
}

void DebugABTestingWidget::OnDestroy() {
    // Detached at start, the template would otherwise outlive the widget.
    if (FieldRowDisplay* source = _listDisplaySource.Get())
        Engine::Node::Destroy(source->node());
}

void DebugABTestingWidget::DisplayInputValue(const std::string& inputName, const std::string& value,
                                             int32_t rowIndex) {
    FieldRowDisplay* source = _listDisplaySource.Get();
    if (source == nullptr)
        return;
    Engine::Node* row = Engine::Documents::Clone(*source->node(), _listContainer.Get());
    if (row == nullptr)
        return;
    // Replaces whatever scale the copy has, so rows are sized by the container alone.
    Engine::GetTransform(row)->localScale = Engine::Vector3{1, 1, 1};
    // Start switched the template off, so the copy is switched on explicitly.
    row->SetActive(true);
    if (auto* display = row->GetComponent<FieldRowDisplay>())
        display->Render(inputName, value, rowIndex);
}

void RegisterDebugABTestingWidget() {
    static std::once_flag once;
    // If the registration throws, the flag stays unset and the next call tries again.
    std::call_once(once, [] {
        Engine::RegisterDocumentTypes();
        // The strings are the names scene documents use, so they must stay when a member is
        // renamed.
        Engine::Fields::Register<DebugABTestingWidget, Engine::SerializableComponent>(
            "DebugABTestingWidget",
            {Engine::Fields::Field("_square", &DebugABTestingWidget::_square),
             Engine::Fields::Field("_circle", &DebugABTestingWidget::_circle),
             Engine::Fields::Field("_listDisplaySource", &DebugABTestingWidget::_listDisplaySource),
             Engine::Fields::Field("_listContainer", &DebugABTestingWidget::_listContainer)});
    });
}

}  // namespace Moorfield::Services
