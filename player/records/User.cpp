#include "player/records/User.h"

MOORFIELD_GSOBJECT_TYPE(User, Moorfield::GenericStore::GSObject, "User");

User::User() = default;
