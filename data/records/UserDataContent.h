#pragma once
// The content mode (UserData::Content): the permanent game or the time-limited
// event. In a header of its own so that the shared reward record and the
// services' interfaces can name it without the player's record.

#include <cstdint>

enum class UserDataContent : int32_t { None = -1, Permanent = 0, TimeLimitedEvent = 1, Both = 2 };
