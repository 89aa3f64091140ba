/*
 * Ties User to the stored type name "User" and defines its constructor.
 */
#include "player/User.h"

MOORFIELD_GSOBJECT_TYPE(User, Moorfield::GenericStore::GSObject, "User");

User::User() = default;
