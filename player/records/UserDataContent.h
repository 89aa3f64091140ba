#pragma once
// The content mode now lives with the design data's vocabulary; this name
// stays while the shared reward types still include it from here.

#include "data/records/UserDataContent.h"
