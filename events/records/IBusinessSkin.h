#pragma once
// Moved to data/records/IBusinessSkin.h; this name stays while a file still includes it from here.

#include "data/records/IBusinessSkin.h"
