#pragma once
// What the season pass reads of the rest of the game: the server-synchronised
// clock, the permanent progress's season-pass record, the active content mode
// and its switches, the analytics "action" events, and the running pass's
// settings. The boot fills the clock, the record, the content mode and the
// analytics; the season-pass service fills `currentSettings`. A hook left
// empty answers the safe default written beside it.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "data/records/UserDataContent.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Wiring.h"
#include "player/records/SeasonPassStatusRepo.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges {

struct SeasonPassSources {
    using StatusRepoPtr = std::shared_ptr<SeasonPass::Data::Persistence::SeasonPassStatusRepo>;
    using SettingsPtr = std::shared_ptr<const SeasonPass::SeasonPassChallengeSettings>;

    // UnixTimerService::SafeNow, in UTC; empty: the engine's UTC clock.
    std::function<Engine::DateTime()> safeNow;
    // UserData::current's permanent progress's seasonPassStatus; null (and
    // empty) while there is no player data. The pass always lives in the
    // permanent content, also during an event.
    std::function<StatusRepoPtr()> seasonPassStatus;
    // UserDataService::contentMode; empty: Permanent.
    std::function<UserDataContent()> contentMode;
    // UserDataService::onContentChanged (the mode now active, the mode before).
    Engine::Subscribable<UserDataContent, UserDataContent>* contentChanged = nullptr;
    // A GameActionEvent (action, source, sub-source, details); empty: none is sent.
    std::function<void(const std::string& action, const std::string& source, const std::string& subSource,
                       const std::string& details)>
        gameAction;
    // The season-pass service's current settings; null while it has none.
    std::function<SettingsPtr()> currentSettings;

    static SeasonPassSources& Get() { return Engine::Wired<SeasonPassSources>("seasonpass"); }

    Engine::DateTime Now() const { return safeNow ? safeNow() : Engine::DateTime::UtcNow(); }
    StatusRepoPtr StatusRepo() const { return seasonPassStatus ? seasonPassStatus() : nullptr; }
    UserDataContent ContentMode() const { return contentMode ? contentMode() : UserDataContent::Permanent; }
    SettingsPtr Settings() const { return currentSettings ? currentSettings() : nullptr; }
    void GameAction(const std::string& action, const std::string& source, const std::string& subSource,
                    const std::string& details) const {
        if (gameAction)
            gameAction(action, source, subSource, details);
    }
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges
