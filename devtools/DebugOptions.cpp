/*
 * Keeps one selection per radio group as an index in the preferences, and collects what services
 * offer into headed groups. An option holds no on/off state: it passes reads and writes to its
 * owning group, which finds the name's index and compares or stores it. The group's event then
 * comes back through its options to their listeners. GatherDebugGroups is separate and only asks
 * the services.
 */
#include "devtools/DebugOptions.h"

#include <exception>

#include "core/Debug.h"
#include "core/ServiceBase.h"
#include "engine/Prefs.h"

namespace Moorfield::Utilities::DebugErrors {

DebugOption::DebugOption(std::string id, IDebugOptions& owner) : _id(std::move(id)), _owner(owner) {
    // The lambda captures this, so an option must stay where it was made; Options() builds each
    // one in place in a shared_ptr.
    _ownerChanged = owner.OnChanged().Subscribe([this] { OnChanged.Invoke(); });
}

RadioGroupDebugOptions::RadioGroupDebugOptions(std::string typeName, std::string group, std::string options,
                                               std::vector<std::string> optionIds, bool production)
    : _typeName(std::move(typeName)),
      _groupId(std::move(group)),
      _optionsId(std::move(options)),
      _optionIds(std::move(optionIds)),
      _production(production) {}

std::vector<std::shared_ptr<DebugOption>> RadioGroupDebugOptions::Options() {
    std::vector<std::shared_ptr<DebugOption>> options;
    for (const std::string& id : _optionIds)
        options.push_back(std::make_shared<DebugOption>(id, *this));
    return options;
}

std::string RadioGroupDebugOptions::GetPrefKey() const {
    // Type "StringRadioGroupDebugOptions<string>" with group "Net" gives
    // "StringRadioGroupDebugOptions<string>_Net_string>". Without a '<', find gives npos, npos + 1
    // wraps to 0 and the whole type name is repeated.
    return _typeName + "_" + _groupId + "_" + _typeName.substr(_typeName.find('<') + 1);
}

int32_t RadioGroupDebugOptions::currentValue() const {
    return Engine::Prefs::GetInt(GetPrefKey(), NO_SELECTION_INDEX);
}

// The position found here is what gets stored, so reordering the list changes what a saved
// selection means. Of duplicate names the first wins.
int32_t RadioGroupDebugOptions::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < _optionIds.size(); ++i)
        if (_optionIds[i] == name)
            return int32_t(i);
    return NO_SELECTION_INDEX;
}

bool RadioGroupDebugOptions::IsActiveName(const std::string& name) const {
    if (_production)
        return false;
    const int32_t index = IndexOf(name);
    return index != NO_SELECTION_INDEX && index == currentValue();
}

void RadioGroupDebugOptions::SetActiveName(const std::string& name, bool active) {
    if (_production)
        return;
    const int32_t index = IndexOf(name);
    // With "B" stored as 1, switching "A" off changes nothing, while switching "B" off stores -1.
    if (active && index != NO_SELECTION_INDEX)
        Engine::Prefs::SetInt(GetPrefKey(), index);
    else if (!active && index != NO_SELECTION_INDEX && index == currentValue())
        Engine::Prefs::SetInt(GetPrefKey(), NO_SELECTION_INDEX);
    // Raised even if nothing was stored, so listeners must re-read rather than assume a change.
    _onChanged.Invoke();
}

std::optional<std::string> RadioGroupDebugOptions::TryGetSelectedName() const {
    if (_production)
        return std::nullopt;
    const int32_t index = currentValue();
    if (index == NO_SELECTION_INDEX)
        return std::nullopt;
    return index >= 0 && size_t(index) < _optionIds.size() ? _optionIds[size_t(index)] : std::string();
}

std::vector<DebugGroup> GatherDebugGroups(const std::vector<::Services::IServiceBase*>& services) {
    std::vector<DebugGroup> groups;
    const auto groupOf = [&groups](const std::string& id) -> DebugGroup& {
        for (DebugGroup& group : groups)
            if (group.id == id)
                return group;
        // May move the vector's storage, so a returned reference is good only until the next call.
        groups.push_back({id, {}, {}});
        return groups.back();
    };
    try {
        for (::Services::IServiceBase* service : services) {
            if (auto* provider = dynamic_cast<IDebugOptionProvider*>(service))
                for (const auto& options : provider->debugOptions())
                    if (options != nullptr)
                        groupOf(options->groupId()).options.push_back(options);
            if (auto* provider = dynamic_cast<IDebugInfoProvider*>(service))
                for (const DebugInfo& row : provider->debugInfos())
                    groupOf(row.groupId).info.push_back(row);
        }
    } catch (const std::exception& failure) {
        Moorfield::Core::Debug::LogError(std::string("[DebugScreen] a service's debug rows failed: ") +
                                         failure.what());
        // Groups already gathered are dropped too.
        return {};
    }
    return groups;
}

}  // namespace Moorfield::Utilities::DebugErrors
