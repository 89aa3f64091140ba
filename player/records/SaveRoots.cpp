/*
 * Passes the boot's reads and writes on to the user record and accepts a null user throughout:
 * setters then do nothing and getters give a neutral answer. Terms of service, pause time and test
 * group live in the user data, while the purchase flag, player id and session counter sit on the
 * user itself. The first-start values go through Permanent to the progress record that
 * PlayerRecordSources supplies. A user that is not null must have its user data.
 */
#include "player/records/SaveRoots.h"

#include "player/records/PlayerRecordSources.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"

namespace {

// The permanent world's record, with what an earlier layout kept in the root
// record moved there first; null while no controller holds one.
std::shared_ptr<UserProgressData> Permanent(const std::shared_ptr<User>& user) {
    // Comes before the record is handed out, because callers read or write its first-start values
    // right away and would miss any still kept in the root record. The user must not be null here;
    // callers check first.
    user->userData()->MigrateLegacyProgressKeys();
    return PlayerRecordSources::Progress(UserDataContent::Permanent);
}

}  // namespace

bool SaveRoots::HasAcceptedAnyTos(const std::shared_ptr<User>& user) {
    return user && user->userData()->HasAcceptedAnyTos();
}

bool SaveRoots::ShouldViewTos(const std::shared_ptr<User>& user, int32_t version) {
    return user && user->userData()->ShouldViewTos(version);
}

void SaveRoots::UpdateTosVersionViewed(const std::shared_ptr<User>& user, int32_t version) {
    if (user)
        user->userData()->UpdateTosVersionViewed(version);
}

bool SaveRoots::IsFirstStart(const std::shared_ptr<User>& user) {
    if (!user)
        return false;
    const std::shared_ptr<UserProgressData> permanent = Permanent(user);
    // No user gives false, a user without a permanent record gives true, and otherwise the saved
    // flag decides.
    return !permanent || permanent->isFirstStart();
}

void SaveRoots::ClearFirstStart(const std::shared_ptr<User>& user) {
    if (!user)
        return;
    // Without a record nothing is stored, so IsFirstStart keeps answering true for this user until
    // there is one.
    if (const std::shared_ptr<UserProgressData> permanent = Permanent(user))
        permanent->SetIsFirstStart(false);
}

int32_t SaveRoots::FirstStartTutorialStep(const std::shared_ptr<User>& user) {
    const std::shared_ptr<UserProgressData> permanent = user ? Permanent(user) : nullptr;
    return permanent ? permanent->firstStartTutorialStep() : -1;
}

void SaveRoots::SetFirstStartTutorialStep(const std::shared_ptr<User>& user, int32_t step) {
    // Without a record the step is dropped, not kept for later.
    if (const std::shared_ptr<UserProgressData> permanent = user ? Permanent(user) : nullptr)
        permanent->SetFirstStartTutorialStep(step);
}

void SaveRoots::SetLastPauseUTC(const std::shared_ptr<User>& user, Engine::DateTime time) {
    if (user)
        user->userData()->SetLastPauseUTC(time);
}

Engine::DateTime SaveRoots::LastPauseUTC(const std::shared_ptr<User>& user) {
    return user ? user->userData()->LastPauseUTC() : Engine::DateTime();
}

int32_t SaveRoots::CountSession(const std::shared_ptr<User>& user) {
    if (!user)
        return 0;
    // Stops at the maximum, since signed overflow is undefined: 2147483647 stays 2147483647.
    user->sessionsThisRun = user->sessionsThisRun < INT32_MAX ? user->sessionsThisRun + 1 : INT32_MAX;
    return user->sessionsThisRun;
}

int32_t SaveRoots::sessionCount(const std::shared_ptr<User>& user) {
    // Reads the counter without raising it, unlike CountSession.
    return user ? user->sessionsThisRun : 0;
}

void SaveRoots::SetPurchased(const std::shared_ptr<User>& user, bool purchased) {
    if (user)
        user->SetPurchased(purchased);
}

std::string SaveRoots::zoltCoinsTestGroup(const std::shared_ptr<User>& user) {
    return user ? user->userData()->zoltCoinsTestGroup() : std::string();
}

void SaveRoots::SetZoltCoinsTestGroup(const std::shared_ptr<User>& user, const std::string& group) {
    if (user)
        user->userData()->SetZoltCoinsTestGroup(group);
}

bool SaveRoots::purchased(const std::shared_ptr<User>& user) {
    return user && user->purchased();
}

std::string SaveRoots::playerId(const std::shared_ptr<User>& user) {
    return user ? user->playerId() : std::string();
}
