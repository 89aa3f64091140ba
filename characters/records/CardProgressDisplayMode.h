#pragma once
// How a card shows its card count: not at all, as the card-count progress bar,
// or as a stack label ("x3").

#include <cstdint>

#include "data/records/RecordFields.h"

enum class CardProgressDisplayMode : int32_t { NONE = 0, PROGRESS_BAR = 1, STACK = 2 };
MOORFIELD_ENUM_FIELD(CardProgressDisplayMode);
