#pragma once
// The developer screen's model: services offer switches (radio groups of
// options whose selection survives restarts in the device preferences) and
// read-only rows, and the screen gathers them under headers. The switches
// act only outside production builds: there every option reads as off, a
// write stores nothing and no selection is reported.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/PlatformUtility.h"
#include "engine/Event.h"

namespace Services {
class IServiceBase;
}

namespace Moorfield::Utilities::DebugErrors {

// A read-only row: shown under groupId as name and value.
struct DebugInfo {
    DebugInfo() = default;
    DebugInfo(std::string rowName, std::string rowValue, std::string group)
        : groupId(std::move(group)), name(std::move(rowName)), value(std::move(rowValue)) {}
    std::string groupId;
    std::string name;
    std::string value;
    // The value as the screen shows it: "--" when empty.
    std::string ShownValue() const { return value.empty() ? "--" : value; }
};

class DebugOption;

// A block of options under a header.
class IDebugOptions {
public:
    virtual ~IDebugOptions() = default;
    virtual Engine::Subscribable<>& OnChanged() = 0;
    virtual std::string groupId() const = 0;
    virtual std::string optionsId() const = 0;
    // The options, fresh objects at each call, in display order.
    virtual std::vector<std::shared_ptr<DebugOption>> Options() = 0;
    virtual bool IsActive(const DebugOption& option) const = 0;
    virtual void SetActive(const DebugOption& option, bool active) = 0;
};

// One selectable option of a block; its owner outlives it.
class DebugOption {
public:
    DebugOption(std::string id, IDebugOptions& owner);
    const std::string& ID() const { return _id; }
    bool IsActive() const { return _owner.IsActive(*this); }
    void SetActive(bool active) { _owner.SetActive(*this, active); }
    // Raised after any write to the owner.
    Engine::Event<> OnChanged;

private:
    std::string _id;
    IDebugOptions& _owner;
    Engine::Subscription _ownerChanged;
};

class IDebugOptionProvider {
public:
    virtual ~IDebugOptionProvider() = default;
    virtual std::vector<std::shared_ptr<IDebugOptions>> debugOptions() = 0;
};

class IDebugInfoProvider {
public:
    virtual ~IDebugInfoProvider() = default;
    virtual std::vector<DebugInfo> debugInfos() = 0;
};

// A group of mutually exclusive options; the selection (an index into the
// option names, -1 for none) is an int in the device preferences.
class RadioGroupDebugOptions : public IDebugOptions {
public:
    static constexpr int32_t NO_SELECTION_INDEX = -1;

    // `typeName` tells this group's kind and key type apart in its
    // preference key; `production` closes the switches (the build's flavour
    // by default).
    RadioGroupDebugOptions(std::string typeName, std::string group, std::string options,
                           std::vector<std::string> optionIds, bool production = PlatformUtility::isProd);

    Engine::Subscribable<>& OnChanged() override { return _onChanged; }
    std::string groupId() const override { return _groupId; }
    std::string optionsId() const override { return _optionsId; }
    std::vector<std::shared_ptr<DebugOption>> Options() override;
    bool IsActive(const DebugOption& option) const override { return IsActiveName(option.ID()); }
    void SetActive(const DebugOption& option, bool active) override { SetActiveName(option.ID(), active); }

    const std::vector<std::string>& optionIds() const { return _optionIds; }
    // The stored index, -1 when none.
    int32_t currentValue() const;
    std::string GetPrefKey() const;
    int32_t IndexOf(const std::string& name) const;
    bool IsActiveName(const std::string& name) const;
    void SetActiveName(const std::string& name, bool active);
    // The selected option's name; none when nothing is selected, and always
    // none in a production build. A stored index outside the list gives an
    // empty name.
    std::optional<std::string> TryGetSelectedName() const;

private:
    std::string _typeName, _groupId, _optionsId;
    std::vector<std::string> _optionIds;
    bool _production;
    Engine::Event<> _onChanged;
};

// Options named by their own text.
class StringRadioGroupDebugOptions final : public RadioGroupDebugOptions {
public:
    StringRadioGroupDebugOptions(std::vector<std::string> optionIds, std::string group, std::string options,
                                 bool production = PlatformUtility::isProd)
        : RadioGroupDebugOptions("StringRadioGroupDebugOptions<string>", std::move(group), std::move(options),
                                 std::move(optionIds), production) {}
    bool TryGetSelected(std::string& key) const {
        const std::optional<std::string> name = TryGetSelectedName();
        key = name.value_or(std::string());
        return name.has_value();
    }
};

// Options over an enumeration's members, named and ordered as `members`
// lists them (by value). A name that is no member reads as the zero value.
template <class TEnum>
class EnumRadioGroupDebugOptions final : public RadioGroupDebugOptions {
public:
    using Members = std::vector<std::pair<TEnum, std::string>>;
    // `enumName`: the enumeration's simple name, the default header.
    EnumRadioGroupDebugOptions(std::string enumName, Members members,
                               bool production = PlatformUtility::isProd)
        : EnumRadioGroupDebugOptions(enumName, members, enumName, std::string(), production) {}
    EnumRadioGroupDebugOptions(const std::string& enumName, Members members, std::string group,
                               std::string options, bool production = PlatformUtility::isProd)
        : RadioGroupDebugOptions("EnumRadioGroupDebugOptions<" + enumName + ">", std::move(group),
                                 std::move(options), NamesOf(members), production),
          _members(std::move(members)) {}

    bool operator[](TEnum key) const { return IsActiveName(NameOf(key)); }
    void Set(TEnum key, bool active) { SetActiveName(NameOf(key), active); }
    bool TryGetSelected(TEnum& key) const {
        const std::optional<std::string> name = TryGetSelectedName();
        key = name ? KeyOf(*name) : TEnum{};
        return name.has_value();
    }
    std::string NameOf(TEnum key) const {
        for (const auto& [value, name] : _members)
            if (value == key)
                return name;
        return std::string();
    }
    TEnum KeyOf(const std::string& name) const {
        for (const auto& [value, member] : _members)
            if (member == name)
                return value;
        return TEnum{};
    }

private:
    static std::vector<std::string> NamesOf(const Members& members) {
        std::vector<std::string> names;
        for (const auto& member : members)
            names.push_back(member.second);
        return names;
    }
    Members _members;
};

// One header of the screen: its rows first, then its option blocks.
struct DebugGroup {
    std::string id;
    std::vector<DebugInfo> info;
    std::vector<std::shared_ptr<IDebugOptions>> options;
};

// The screen's groups from the registered services, in the services' order:
// a service's option blocks, then its rows, each under its group's header,
// headers in the order they first appear. A provider that throws empties
// the screen (logged).
std::vector<DebugGroup> GatherDebugGroups(const std::vector<::Services::IServiceBase*>& services);

}  // namespace Moorfield::Utilities::DebugErrors
