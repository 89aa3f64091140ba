#pragma once
// The deep-link settings asset ("DeeplinkConfigurationData.asset"): the link
// schemes the game answers to. A link is taken only when its scheme is exactly
// (without regard to case) the scheme of one entry; an entry's scheme may be
// written with or without "://".
//
// Threading: main thread only.

#include <string>
#include <vector>

#include "engine/Bundles.h"
#include "engine/Fields.h"

namespace Features::Deeplink {

class DeeplinkSchemeData : public Engine::Record {
public:
    std::string name;
    std::string scheme;
    // The content the scheme's links open by default (0 the main game, 1 the event); not read by the link
    // flow.
    int32_t category = 0;
};

class DeeplinkConfigurationData : public Engine::Asset {
public:
    std::vector<DeeplinkSchemeData> deeplinkHost;

    // The configured schemes in lower case, "://" and ":" left off; empty ones skipped.
    std::vector<std::string> Schemes() const;
    // Whether the link's scheme is one of them.
    bool AcceptsScheme(const std::string& url) const;
};

// Registers DeeplinkConfigurationData. Idempotent.
void RegisterDeeplinkTypes();

}  // namespace Features::Deeplink
