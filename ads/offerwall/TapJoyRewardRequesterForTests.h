#pragma once
// TapJoyRewardRequesterForTests: the testers' tool that imitates the offer-wall
// provider's credit call to our backend ("tapJoyCallback"), so a completed
// offer can be credited without the provider. The call is signed with the
// provider's test secret, which mints premium currency: the tool exists in
// development builds only, and its secret comes from a development setting
// (the boot reads it from the environment), never from the sources or the
// shipped content. The URL it logs carries the verifier, so it is logged only
// here.
//
// Threading: main thread.

#if defined(MOORFIELD_DEV)

#include <cstdint>
#include <functional>
#include <string>

#include "engine/DateTime.h"

class TapJoyRewardRequesterForTests {
public:
    struct Sources {
        // The backend's root address (ending in "/").
        std::function<std::string()> backendRoot;
        // The development setting's test secret; empty: no call is made.
        std::function<std::string()> testSecret;
        // The local time as a file time (100 ns since 1601).
        std::function<int64_t()> localFileTime;
        // Posts to the address; `done` gets the status (0 on a network error), the error text and the body.
        std::function<void(
            const std::string& url,
            std::function<void(int status, const std::string& error, const std::string& body)> done)>
            post;
    };

    explicit TapJoyRewardRequesterForTests(Sources sources) : _sources(std::move(sources)) {}

    // The credit call's address, or empty without a secret.
    std::string RewardUrl(const std::string& userId, int32_t currencyAmount) const;
    // Sends it; false (logged) when no call could be made.
    bool SendReward(const std::string& userId, int32_t currencyAmount);

private:
    Sources _sources;
};

#endif
