#pragma once
// Moved to data/records/Skins.h; this name stays while a file still includes it from here.

#include "data/records/Skins.h"
