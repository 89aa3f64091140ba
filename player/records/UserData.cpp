#include "player/records/UserData.h"

#include "core/Debug.h"
#include "player/records/AbTestNames.h"

MOORFIELD_GSOBJECT_TYPE(UserData, Moorfield::GenericStore::GSObject, "UserData");

UserData::UserData() = default;

namespace {

// Never destroyed: a controller going away at exit still clears it.
UserData::CurrentSource& Source() {
    static auto* source = new UserData::CurrentSource();
    return *source;
}

}  // namespace

std::shared_ptr<UserData> UserData::current() {
    const CurrentSource& source = Source();
    return source ? source() : nullptr;
}

void UserData::SetCurrentSource(CurrentSource source) {
    Source() = std::move(source);
}

const std::unordered_set<std::string>& UserData::AbTestNames() {
    if (!_abTestNames) {
        std::unordered_set<std::string> names;
        for (const std::string& name : GetListProperty<std::string>(kAbTestNameSetKey))
            names.insert(name);
        _abTestNames = std::move(names);
    }
    return *_abTestNames;
}

bool UserData::TryAddNewAbTestName(const std::vector<std::string>* names) {
    if (names == nullptr)
        return false;
    try {
        AbTestNames();
        for (const std::string& name : *names) {
            if (name.empty() || _abTestNames->contains(name))
                continue;
            AddItemToListProperty(name, kAbTestNameSetKey);
            _abTestNames->insert(name);
        }
        return true;
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogErrorFormat("Failed to add new ab test name: {0}", e.what());
        return false;
    }
}

namespace PlayerAbTestNames {

bool HasCurrentUserData() {
    return UserData::current() != nullptr;
}

const std::unordered_set<std::string>* CurrentAbTestNames() {
    const std::shared_ptr<UserData> data = UserData::current();
    return data ? &data->AbTestNames() : nullptr;
}

bool TryAddNewAbTestName(const std::vector<std::string>& names) {
    const std::shared_ptr<UserData> data = UserData::current();
    return data != nullptr && data->TryAddNewAbTestName(&names);
}

}  // namespace PlayerAbTestNames
