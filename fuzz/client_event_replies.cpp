// The backend's three event replies and the milestone cache's content, from
// anywhere: the first byte picks the reader (the event window, the teaser, the
// milestone list, the cache file's record), the rest is the reply's text. No
// reader may throw (the cache's record throws only its own JSON error), a
// milestone list holds at most its limit of finite, non-negative thresholds,
// and whatever reads as a list or a cache writes back to what reads the same.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Json.h"
#include "events/records/EventReplies.h"
#include "fuzz/FuzzInput.h"

namespace {

bool SameEntry(const EventMilestoneResponseData& a, const EventMilestoneResponseData& b) {
    return a.threshold == b.threshold && a.isFeatured == b.isFeatured && a.plotpointId == b.plotpointId &&
           a.hasFallback == b.hasFallback && a.reward.dataId == b.reward.dataId &&
           a.reward.count == b.reward.count && (!a.hasFallback || a.fallback.count == b.fallback.count);
}

void CheckList(const std::vector<EventMilestoneResponseData>& entries) {
    if (entries.size() > EventReplies::kMaxMilestones)
        std::abort();
    for (const EventMilestoneResponseData& entry : entries) {
        if (!std::isfinite(entry.threshold) || entry.threshold < 0)
            std::abort();
        const auto again = EventReplies::ReadMilestone(EventReplies::WriteMilestone(entry));
        if (!again || !SameEntry(*again, entry))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    if (size == 0)
        return 0;
    const auto reply = Engine::TryParseJson(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (!reply)
        return 0;
    switch (data[0] % 4) {
        case 0:
            (void)EventReplies::ReadEventData(*reply);
            break;
        case 1:
            (void)EventReplies::ReadTeaser(*reply);
            break;
        case 2:
            if (const auto entries = EventReplies::ReadMilestones(*reply))
                CheckList(*entries);
            break;
        default:
            try {
                EventMilestoneListCache cache;
                from_json(*reply, cache);
                CheckList(cache.eventMilestones());
                Engine::Json written;
                to_json(written, cache);
                EventMilestoneListCache again;
                from_json(written, again);
                if (again.eventId() != cache.eventId() ||
                    again.eventMilestones().size() != cache.eventMilestones().size())
                    std::abort();
            } catch (const Engine::JsonException&) {
            }
            break;
    }
    return 0;
}
