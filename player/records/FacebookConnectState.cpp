#include "player/records/FacebookConnectState.h"

#include <memory>

#include "core/Debug.h"
#include "player/records/SavedValues.h"

MOORFIELD_GSOBJECT_TYPE(FacebookConnectState, Moorfield::GenericStore::GSObject, "FacebookConnectState");

FacebookConnectState::FacebookConnectState() = default;

int32_t FacebookConnectState::friendsCount() {
    return PlayerSavedValues::ReadCount(*this, FRIENDS_COUNT_KEY, 0, "FacebookConnectState");
}

void FacebookConnectState::SetFriendsCount(int32_t count) {
    if (count < 0) {
        Moorfield::Core::Debug::LogErrorFormat("[FacebookConnectState] Refused the friends count {0}.",
                                               count);
        return;
    }
    // A first write of the value the property already reads is no change.
    friendsCount();
    if (!SetProperty(count, FRIENDS_COUNT_KEY))
        return;
    // A listener may drop the record's graph; keep it alive for both events.
    const auto keep = weak_from_this().lock();
    PropertyChanged.Invoke(FRIENDS_COUNT_KEY);
    onFriendsCountChanged.Invoke(count);
}
