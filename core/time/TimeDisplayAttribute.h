#pragma once
// An editor hint for time fields of design data: the label the design-data
// editor shows in place of the field's name. Nothing reads it at run time.

#include <string>
#include <utility>

namespace Moorfield::Core {

class TimeDisplayAttribute {
public:
    explicit TimeDisplayAttribute(std::string overrideLabel) : _overrideLabel(std::move(overrideLabel)) {}
    const std::string& overrideLabel() const { return _overrideLabel; }

private:
    std::string _overrideLabel;
};

}  // namespace Moorfield::Core
