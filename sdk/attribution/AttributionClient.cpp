/*
 * Keeps one program-wide pointer to the attribution client, null until set and not owned here.
 */
#include "sdk/attribution/AttributionClient.h"

namespace Sdk::Attribution {

namespace {
AttributionClient* installed = nullptr;
}  // namespace

AttributionClient* AttributionClient::DefaultInstance() {
    return installed;
}

void AttributionClient::SetDefaultInstance(AttributionClient* client) {
    installed = client;
}

}  // namespace Sdk::Attribution
