#pragma once
// The backend's three event routes as the event service calls them: the
// announced event window, the teaser of the next event and an event's
// milestone list. The boot hands the backend client's to the service
// (EventServiceHooks::backend); without one the service asks nothing.
//
// Each call runs exactly one of its two actions, on the main thread.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "app/records/BackendError.h"
#include "engine/Json.h"

class EventBackend {
public:
    using ReplyAction = std::function<void(const Engine::Json& reply)>;
    using MilestoneAction = std::function<void(const Engine::Json& reply, const std::string& eventId)>;
    using ErrorAction = std::function<void(const BackendError& error)>;

    virtual ~EventBackend() = default;

    virtual void GetEventData(const std::string& playerId, ReplyAction onReply, ErrorAction onError) = 0;
    virtual void GetEventTeaserData(const std::string& playerId, ReplyAction onReply,
                                    ErrorAction onError) = 0;
    virtual void GetEventMilestoneList(const std::string& eventId, MilestoneAction onReply,
                                       ErrorAction onError) = 0;
};
