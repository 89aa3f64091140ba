#include "player/records/SaveRoots.h"

#include "player/records/User.h"
#include "player/records/UserData.h"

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
    return user && user->userData()->isFirstStart();
}

void SaveRoots::ClearFirstStart(const std::shared_ptr<User>& user) {
    if (user)
        user->userData()->SetIsFirstStart(false);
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
    const int32_t count = user->userData()->sessionCount() + 1;
    user->userData()->SetSessionCount(count);
    return count;
}

int32_t SaveRoots::sessionCount(const std::shared_ptr<User>& user) {
    return user ? user->userData()->sessionCount() : 0;
}

void SaveRoots::SetPurchased(const std::shared_ptr<User>& user, bool purchased) {
    if (user)
        user->SetProperty(purchased, "purchased");
}

std::string SaveRoots::zoltCoinsTestGroup(const std::shared_ptr<User>& user) {
    return user ? user->userData()->GetProperty<std::string>(std::string(), "zoltCoinsTestGroup")
                : std::string();
}

void SaveRoots::SetZoltCoinsTestGroup(const std::shared_ptr<User>& user, const std::string& group) {
    if (user)
        user->userData()->SetProperty(group, "zoltCoinsTestGroup");
}

bool SaveRoots::purchased(const std::shared_ptr<User>& user) {
    return user && user->GetProperty<bool>(false, "purchased");
}

std::string SaveRoots::playerId(const std::shared_ptr<User>& user) {
    return user ? user->GetProperty<std::string>(std::string(), "playerId") : std::string();
}
