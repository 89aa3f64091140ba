#pragma once
// Moved to data/records/EventSkin.h; this name stays while a file still includes it from here.

#include "data/records/EventSkin.h"
