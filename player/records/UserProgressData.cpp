#include "player/records/UserProgressData.h"

MOORFIELD_GSOBJECT_TYPE(UserProgressData, Moorfield::GenericStore::GSObject, "UserProgressData");

UserProgressData::UserProgressData() = default;
