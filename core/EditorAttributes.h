#pragma once
// Markers the editor tools read off fields, methods and classes. They carry
// data for the editor's drawers and do nothing when the game runs.
//
// Threading: plain values; any thread.

#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/types/FullTypeName.h"

// An editor button that calls a function of a class.
struct ButtonAttribute {
    ButtonAttribute(std::string functionName, const std::type_info& classType,
                    std::string buttonDisabledFunctionName = {}, std::string buttonHiddenFunctionName = {})
        : buttonName("Method: " + Moorfield::Core::FullTypeName(classType) + "." + functionName + "()"),
          functionName(std::move(functionName)),
          classType(classType),
          buttonDisabledFunctionName(std::move(buttonDisabledFunctionName)),
          buttonHiddenFunctionName(std::move(buttonHiddenFunctionName)) {}

    std::string buttonName;
    std::string functionName;
    std::type_index classType;
    std::string buttonDisabledFunctionName;
    std::string buttonHiddenFunctionName;

    bool buttonDisabledFunctionIsSet() const { return !buttonDisabledFunctionName.empty(); }
    bool buttonHiddenFunctionIsSet() const { return !buttonHiddenFunctionName.empty(); }
};

// A field holding a real-money amount.
struct RealCurrencyFieldAttribute {};
// A field shown but not edited.
struct ShowOnlyAttribute {};
// A method bound to an editor event; Caller says where it is called from.
struct EngineEventHandlerAttribute {
    explicit EngineEventHandlerAttribute(std::string caller) : Caller(std::move(caller)) {}
    std::string Caller;
};
// An array field that may hold the same element more than once.
struct DuplicatesAllowedInArrayAttribute {};
// A setting that can be switched per device class.
struct ToggleableSettingAttribute {};

namespace Moorfield::Core {

// A read-only field.
struct ReadOnlyAttribute {};

// A node reference that must carry components of these types.
struct EnforceComponentAttribute {
    EnforceComponentAttribute() = default;
    explicit EnforceComponentAttribute(std::vector<std::type_index> types)
        : componentTypes(std::move(types)) {}
    std::vector<std::type_index> componentTypes;
};

// A reference whose value must be assignable to these types.
struct EnforceTypeAttribute {
    EnforceTypeAttribute() = default;
    explicit EnforceTypeAttribute(std::vector<std::type_index> types) : assignableFrom(std::move(types)) {}
    std::vector<std::type_index> assignableFrom;
};

// The options of a data asset's editor panel.
struct DataAssetInspectorAttribute {
    DataAssetInspectorAttribute(bool showInitializationButton, bool showClearButton, bool showName)
        : ShowInitializationButton(showInitializationButton),
          ShowClearButton(showClearButton),
          ShowName(showName) {}
    bool ShowInitializationButton;
    bool ShowClearButton;
    bool ShowName;
};

}  // namespace Moorfield::Core
