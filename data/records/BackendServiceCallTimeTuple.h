#pragma once
// The time policy of a backend route: retries after the first attempt, the
// per-attempt time-outs in seconds (only the first is used) and the wait
// between attempts.
// The core settings hold the default policy, so it is a design-data record;
// the backend client reads it.
//
// Threading: main thread.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Fields.h"

class BackendServiceCallTimeTuple : public Engine::Record {
public:
    BackendServiceCallTimeTuple() = default;
    BackendServiceCallTimeTuple(int32_t maxRetries, std::vector<float> timeoutSeconds,
                                float secondsBetweenRetries)
        : maxRetries(maxRetries),
          timeoutSeconds(std::move(timeoutSeconds)),
          secondsBetweenRetries(secondsBetweenRetries) {}

    int32_t maxRetries = 0;
    std::vector<float> timeoutSeconds;
    float secondsBetweenRetries = 0;
};

// Registers the record with the field registry. Idempotent.
void RegisterBackendServiceCallTimeTupleType();
