/*
 * Defines the record's type entry and its default constructor.
 */
#include "player/records/OneTimeOffersState.h"

MOORFIELD_GSOBJECT_TYPE(OneTimeOffersState, Moorfield::GenericStore::GSObject, "OneTimeOffersState");

OneTimeOffersState::OneTimeOffersState() = default;
