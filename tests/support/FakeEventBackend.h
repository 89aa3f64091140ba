#pragma once
// The backend's event routes for tests: every request is kept with its two
// actions, and the test answers it (Reply, Fail) when it likes; each request
// counts the real seconds of the frame driver at which it was made.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "events/ports/EventBackend.h"

namespace Testing {

class FakeEventBackend final : public EventBackend {
public:
    struct Request {
        std::string route;
        std::string argument;
        ReplyAction onReply;
        MilestoneAction onMilestones;
        ErrorAction onError;
        double at = 0;
        bool answered = false;
    };

    // Handed to the event service under test (EventService::SetBackend).

    // The time stamp of each request (the test's clock).
    std::function<double()> clock = [] { return 0.0; };
    std::vector<Request> requests;

    void GetEventData(const std::string& playerId, ReplyAction onReply, ErrorAction onError) override {
        requests.push_back({"eventData", playerId, std::move(onReply), nullptr, std::move(onError), clock()});
    }
    void GetEventTeaserData(const std::string& playerId, ReplyAction onReply, ErrorAction onError) override {
        requests.push_back({"teaser", playerId, std::move(onReply), nullptr, std::move(onError), clock()});
    }
    void GetEventMilestoneList(const std::string& eventId, MilestoneAction onReply,
                               ErrorAction onError) override {
        requests.push_back({"milestones", eventId, nullptr, std::move(onReply), std::move(onError), clock()});
    }

    // The requests of a route, in order.
    std::vector<Request*> Of(const std::string& route) {
        std::vector<Request*> found;
        for (Request& request : requests)
            if (request.route == route)
                found.push_back(&request);
        return found;
    }
    // The last unanswered request of the route; null when there is none.
    Request* Pending(const std::string& route) {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->route == route && !it->answered)
                return &*it;
        return nullptr;
    }
    // Answers the last unanswered request of the route; false when there is none.
    bool Reply(const std::string& route, const Engine::Json& reply) {
        Request* request = Pending(route);
        if (request == nullptr)
            return false;
        request->answered = true;
        // Copied: the answer may make further requests, which move the list.
        const Request taken = *request;
        if (taken.onMilestones)
            taken.onMilestones(reply, taken.argument);
        else if (taken.onReply)
            taken.onReply(reply);
        return true;
    }
    bool Fail(const std::string& route) {
        Request* request = Pending(route);
        if (request == nullptr)
            return false;
        request->answered = true;
        const Request taken = *request;
        if (taken.onError)
            taken.onError(BackendError(BackendError::BackendErrorTypeKey::WWW, "test"));
        return true;
    }
};

}  // namespace Testing
