#pragma once
// The player's root record (a persisted record inside the "user" category) and
// the enumerations the game shares. So far it holds what the save store reads;
// the rest comes with the player-state subsystem.
//
// Threading: main thread (the store's load thread may fill a fresh record).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/DateTime.h"
#include "player/UserDataContent.h"
#include "save/GSObject.h"

class UserData : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(UserData)
public:
    // The content mode: the permanent game or the time-limited event.
    using Content = UserDataContent;

    UserData();

    // The loaded player's record (the game controller's user's userData); null
    // when there is no game controller or user.
    static std::shared_ptr<UserData> current();

    // The premium currency balance.
    double zoltCoins() { return GetProperty<double>(0.0, "zoltCoins"); }
    void SetZoltCoins(double value) { SetProperty(value, "zoltCoins"); }

    void SetLastPermanentProgressActiveTime(Engine::DateTime time) {
        SetProperty(time, "lastPermanentProgressActiveTime");
    }
    void SetLastEventProgressActiveTime(Engine::DateTime time) {
        SetProperty(time, "lastEventProgressActiveTime");
    }

    // The A/B tests the player has joined (ordinal names), read from the saved
    // list "abTestNameSet" on first use; empty when nothing is saved.
    const std::unordered_set<std::string>& AbTestNames();
    // Adds every non-empty name that is new to the set and to the saved list.
    // False for no list, or when adding failed (logged); true otherwise.
    bool TryAddNewAbTestName(const std::vector<std::string>* names);

private:
    static constexpr const char* kAbTestNameSetKey = "abTestNameSet";
    std::optional<std::unordered_set<std::string>> _abTestNames;
};
