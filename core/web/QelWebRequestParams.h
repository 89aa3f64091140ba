#pragma once
// The settings of one QelWebRequest: where, how, and its retry policy.
//
// Threading: a value type.

#include <cstdint>
#include <string>
#include <utility>

namespace Moorfield::Core {

struct QelWebRequestParams {
    std::string url;
    std::string method;
    // Attempts after the first one (0: a single attempt).
    int32_t maxRetries = 0;
    // Pause after a failed or timed-out attempt; at least 0.5 s is used.
    float secondsBetweenRetries = 0;
    // Deadline of each attempt; at least 1 s is used, in whole seconds.
    float timeoutSeconds = 0;

    QelWebRequestParams(std::string url, std::string method, int32_t maxRetries, float secondsBetweenRetries,
                        float timeoutSeconds)
        : url(std::move(url)),
          method(std::move(method)),
          maxRetries(maxRetries),
          secondsBetweenRetries(secondsBetweenRetries),
          timeoutSeconds(timeoutSeconds) {}
};

}  // namespace Moorfield::Core
