#pragma once
// How business data finds the player's business of it: the look-up that the
// player service installs in AbstractBusinessData::SetPlayerBusinessLookup when
// it installs itself (the tests' double and the program's stand-in do so until
// the service comes). It asks the running player-state service (its
// PlayerBusinesses and PlayerContent ports), so it never outlives what it reads;
// with none installed it finds nothing.
//
// Threading: main thread.

#include "economy/records/BusinessData.h"

AbstractBusinessData::PlayerBusiness PlayerBusinessOf(const AbstractBusinessData& data);
