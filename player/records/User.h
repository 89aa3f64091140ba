#pragma once
// The record stored under "user" in the save root; it holds the player's
// UserData.
//
// Threading: main thread (the store's load thread may fill a fresh record).

#include <memory>

#include "player/records/UserData.h"
#include "save/records/GSObject.h"

class User : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(User)
public:
    User();

    // The player's record, created on first read.
    std::shared_ptr<UserData> userData() {
        return GetProperty<std::shared_ptr<UserData>>([] { return std::make_shared<UserData>(); },
                                                      "userData");
    }
};
