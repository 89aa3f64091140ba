#pragma once
// The three backend replies of the time-limited event, read bounded: the
// event window ("eventUrls"), the teaser of the next event ("msg", "season",
// "dateStart", "dateEnd") and the milestone list ("eventMilestones"); and the
// milestone entries as the encrypted cache file keeps them.
//
// The reply readers never throw: a reply that cannot be read is an empty result. Dates
// are "dd/MM/yyyy HH:mm:ss" in UTC; a date text that does not read is the
// minimum date (logged).
//
// Threading: any thread (pure functions of their input).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Json.h"
#include "rewards/records/ItemResponseData.h"

// One milestone entry of the backend's list.
struct EventMilestoneResponseData {
    double threshold = 0;
    bool isFeatured = false;
    // The name of the milestone's story scene; none for null.
    std::optional<std::string> plotpointId;
    // The reward entries as the backend sent them; the crate items are made from them.
    ItemResponseData reward;
    ItemResponseData fallback;
    bool hasFallback = false;
};

// The list of entries, as one serialisable value.
struct SerializableEventMilestoneList {
    std::vector<EventMilestoneResponseData> _eventMilestoneList;
    const std::vector<EventMilestoneResponseData>& eventMilestoneList() const { return _eventMilestoneList; }
};

// The content of the milestone list cache file: the last list the backend
// sent and the event it was asked for. The empty cache has no entries and
// the empty id.
struct EventMilestoneListCache {
    SerializableEventMilestoneList _eventMilestones;
    std::string _eventId;

    const std::vector<EventMilestoneResponseData>& eventMilestones() const {
        return _eventMilestones.eventMilestoneList();
    }
    const std::string& eventId() const { return _eventId; }
};
// The file form: {"eventId": "...", "eventMilestones": [entries in the backend's form]}.
// Reading throws Engine::JsonException for anything else (the file store logs it).
void to_json(Engine::Json& json, const EventMilestoneListCache& cache);
void from_json(const Engine::Json& json, EventMilestoneListCache& cache);

namespace EventReplies {

// More milestones than this make a list unreadable.
inline constexpr size_t kMaxMilestones = 1000;

// The announced event: its id and window.
struct EventWindow {
    std::string eventId;
    Engine::DateTime utcStart;
    Engine::DateTime utcEnd;
};
// None when the reply has no "eventUrls" or it is null (the window stays as it
// was). The first entry of "eventUrls" gives "startDate", "expireDate" and
// "eventId"; absent keys (or no entry) give the minimum dates and the empty id.
std::optional<EventWindow> ReadEventData(const Engine::Json& reply);

struct Teaser {
    std::string message;
    Engine::DateTime utcStart;
    Engine::DateTime utcEnd;
    int32_t seasonIndex = 0;
};
// None when a key is missing or null, or "season" is no whole number that
// fits (the caller then sets the empty teaser).
std::optional<Teaser> ReadTeaser(const Engine::Json& reply);

// The entries of "eventMilestones" in order; an empty list for an empty
// array. None when the key is missing, is no array, holds more than
// kMaxMilestones entries, or any entry does not read (a list with a gap would
// pay the wrong milestones).
std::optional<std::vector<EventMilestoneResponseData>> ReadMilestones(const Engine::Json& reply);
// One entry; none when it does not read.
std::optional<EventMilestoneResponseData> ReadMilestone(const Engine::Json& entry);
// The entry in the backend's form.
Engine::Json WriteMilestone(const EventMilestoneResponseData& entry);

// "dd/MM/yyyy HH:mm:ss" as UTC; the minimum date otherwise (logged).
Engine::DateTime ReadUtcDate(const std::string& text);

}  // namespace EventReplies
