/*
 * Counts watched videos and, at the tenth, sends one event at once and leaves two more to a
 * routine that waits for the attribution service.
 */
#include "ads/AdEngagementTrackerService.h"

#include "ads/AdSources.h"
#include "analytics/ports/Telvar.h"
#include "analytics/telvar/GameTelvarEvents.h"

namespace Services::Advertisement {

void AdEngagementTrackerService::IncrementVideoAdWatchCount() {
    const AdSources& sources = AdSources::Get();
    if (!sources.incrementVideoAdsWatchCount)
        return;
    // Equality, not "at least": counts of 9 and 11 both stop here, so the events go out once as
    // the count climbs.
    if (sources.incrementVideoAdsWatchCount() != kAttributionCount)
        return;
    StartRoutine(SendWhenAttributionReady());
    Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
        Moorfield::Services::Telvar::SimpleNonTelvarEvent("watched10ads"));
}

Engine::Routine AdEngagementTrackerService::SendWhenAttributionReady() {
    co_yield Engine::WaitForCondition{[] {
        // A missing readiness source counts as ready, so the routine does not wait for ever.
        const AdSources& sources = AdSources::Get();
        return !sources.isAttributionInitialized || sources.isAttributionInitialized();
    }};
    const AdSources& sources = AdSources::Get();
    if (sources.sendAttributionEvent)
        sources.sendAttributionEvent("Watched10Ads", {{"name", "User Watched 10 Video Ads Completion"}});
    if (sources.logAppAnalyticsEvent)
        sources.logAppAnalyticsEvent("Watched10Ads", {});
}

}  // namespace Services::Advertisement
