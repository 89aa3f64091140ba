#pragma once
// FacebookConnectState: the player's Facebook id, whether the one-time connect
// credit was paid and the number of Facebook friends found
// ("facebookConnectState" of the player's root record).
//
// Setting a new friends count raises PropertyChanged ("friendsCount"), then
// onFriendsCountChanged with the count; an equal count raises neither. A
// negative count is refused (logged).
//
// Threading: main thread.

#include <cstdint>
#include <string>

#include "engine/Event.h"
#include "save/records/GSObject.h"

class FacebookConnectState : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(FacebookConnectState)
public:
    static constexpr const char* FRIENDS_COUNT_KEY = "friendsCount";

    FacebookConnectState();

    std::string facebookAppId() { return GetProperty<std::string>(std::string(), "facebookAppId"); }
    void SetFacebookAppId(const std::string& id) { SetProperty(id, "facebookAppId"); }
    bool creditReceived() { return GetProperty<bool>(false, "creditReceived"); }
    void SetCreditReceived(bool value) { SetProperty(value, "creditReceived"); }
    int32_t friendsCount();
    void SetFriendsCount(int32_t count);

    bool canShowFacebookConnectButton() { return !creditReceived(); }

    Engine::OwnedEvent<FacebookConnectState, const std::string&> PropertyChanged;
    Engine::OwnedEvent<FacebookConnectState, int32_t> onFriendsCountChanged;
};
