#pragma once
// BackendError: the backend client's error value: what kind of failure, a text
// for logs, and the server time the failed reply carried (the minimum date when
// it carried none).
//
// Threading: a value type.

#include <cstdint>
#include <string>

#include "engine/DateTime.h"

class BackendError {
public:
    enum class BackendErrorTypeKey : int32_t {
        UNKNOWN = 0,
        // The server is down for maintenance.
        MAINTENANCE_MODE = 5,
        PATH_NOT_FOUND = 6,
        FEATURE_DRYRUN = 22,
        FEATURE_KILLED = 23,
    };

    BackendErrorTypeKey errorType = BackendErrorTypeKey::UNKNOWN;
    std::string errorDescription;
    // No reply at all: the server could not be reached.
    bool unreachable = false;
    Engine::DateTime serverTime;
};
