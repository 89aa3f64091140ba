#pragma once
// One row of a developer tool's list: a field name, its value and a background
// by even or odd row. The developer tools build the row itself; the A/B test
// widget (assets/DebugABTestingWidget.h) fills rows it copies from a template
// through this interface, so the interface is this module's.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

#include "engine/Documents.h"

class FieldRowDisplay : public Engine::SerializableComponent {
public:
    virtual void Render(const std::string& fieldName, const std::string& value, int32_t index) = 0;
};
