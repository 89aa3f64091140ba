/*
 * Keeps one program-wide pointer to the analytics client, null until set and not owned here.
 */
#include "sdk/analytics/AnalyticsClient.h"

namespace Sdk::Analytics {

namespace {
AnalyticsClient* installed = nullptr;
}  // namespace

AnalyticsClient* AnalyticsClient::DefaultInstance() {
    return installed;
}

void AnalyticsClient::SetDefaultInstance(AnalyticsClient* client) {
    installed = client;
}

}  // namespace Sdk::Analytics
