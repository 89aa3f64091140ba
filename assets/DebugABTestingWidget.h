#pragma once
// A developer widget that shows at a glance which A/B variant a device is in:
// it colours a square and a circle from the A/B resources "debugSquare" and
// "debugCircle" (attribute "colour"), falling back to their designed colours,
// and can list input values in rows copied from a row template.
//
// Serialised fields (from its scene document): "_square", "_circle" (the two
// images), "_listDisplaySource" (the row template) and "_listContainer" (where
// rows go). RegisterDebugABTestingWidget registers them.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

#include "assets/ports/FieldRowDisplay.h"
#include "engine/Documents.h"
#include "engine/Image.h"

namespace Moorfield::Services {

class DebugABTestingWidget : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::Image> _square;
    Engine::ComponentReference<Engine::Image> _circle;
    Engine::ComponentReference<FieldRowDisplay> _listDisplaySource;
    Engine::NodeReference _listContainer;

    // The images' colours as designed, taken at start.
    Engine::Color _defaultSquareColor;
    Engine::Color _defaultCircleColor;

    // Adds one row under the list container: a copy of the row template, at
    // scale 1, active, showing the name and value with the index's background.
    void DisplayInputValue(const std::string& inputName, const std::string& value, int32_t rowIndex);

protected:
    void Start() override;
    void OnDestroy() override;
};

// Registers the widget's type and fields. Idempotent.
void RegisterDebugABTestingWidget();

}  // namespace Moorfield::Services
