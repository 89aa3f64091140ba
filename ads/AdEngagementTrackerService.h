#pragma once
// AdEngagementTrackerService: counts the rewarded videos the player started
// watching (in the saved count) and, at the tenth, sends the attribution
// event "Watched10Ads", the app analytics' event of the same name and the
// in-house "watched10ads". Later videos send nothing. The mediation finds it
// on its own service node.
//
// Threading: main thread.

#include <cstdint>

#include "core/ServiceBase.h"
#include "engine/Routine.h"

namespace Services::Advertisement {

class AdEngagementTrackerService : public ServiceBase {
public:
    static constexpr int32_t kAttributionCount = 10;

    void IncrementVideoAdWatchCount();

private:
    Engine::Routine SendWhenAttributionReady();
};

}  // namespace Services::Advertisement
