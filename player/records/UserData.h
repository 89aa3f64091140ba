#pragma once
// The player's root record (a persisted record inside the "user" category) and
// the enumerations the game shares. So far it holds what the save store reads;
// the rest comes with the player-state subsystem.
//
// Threading: main thread (the store's load thread may fill a fresh record).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/DateTime.h"
#include "player/records/UserDataContent.h"
#include "save/records/GSObject.h"

class UserData : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(UserData)
public:
    // The content mode: the permanent game or the time-limited event.
    using Content = UserDataContent;

    UserData();

    // The loaded player's record, as the installed source gives it; null
    // without a source or a loaded player.
    static std::shared_ptr<UserData> current();
    // Where current() reads the record: the boot installs one that reads the
    // game controller's user (the owner of the loaded roots); null clears it.
    using CurrentSource = std::function<std::shared_ptr<UserData>()>;
    static void SetCurrentSource(CurrentSource source);

    // The premium currency balance.
    double zoltCoins() { return GetProperty<double>(0.0, "zoltCoins"); }
    void SetZoltCoins(double value) { SetProperty(value, "zoltCoins"); }

    // True until the first-start entry of the permanent game has run.
    bool isFirstStart() { return GetProperty<bool>(true, "isFirstStart"); }
    void SetIsFirstStart(bool value) { SetProperty(value, "isFirstStart"); }
    // The newest terms-of-service version the player accepted (0: none).
    int32_t tosVersionViewed() { return GetProperty<int32_t>(0, "tosVersionViewed"); }
    bool HasAcceptedAnyTos() { return tosVersionViewed() > 0; }
    bool ShouldViewTos(int32_t version) { return tosVersionViewed() < version; }
    void UpdateTosVersionViewed(int32_t version) { SetProperty(version, "tosVersionViewed"); }
    // The UTC time of the last pause, written by the reload controller.
    Engine::DateTime LastPauseUTC() {
        return GetProperty<Engine::DateTime>(Engine::DateTime(), "lastPauseUtc");
    }
    void SetLastPauseUTC(Engine::DateTime time) { SetProperty(time, "lastPauseUtc"); }
    // Sessions started on this save (the status line shows it).
    int32_t sessionCount() { return GetProperty<int32_t>(0, "sessionCount"); }
    void SetSessionCount(int32_t value) { SetProperty(value, "sessionCount"); }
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
