#pragma once
// The player's repeaters: those of a content's progress (the event's for
// TimeLimitedEvent, the permanent game's for every other value).
//
// The player-state service implements it and installs its instance (one
// object for every port of the service).
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "data/records/UserDataContent.h"

class Repeater;
class RepeaterData;

class PlayerRepeaters {
public:
    virtual ~PlayerRepeaters() = default;

    // The running service; null when none is installed.
    static PlayerRepeaters* instance();
    static void SetInstance(PlayerRepeaters* service);

    // The player's repeater of that data in that content's progress; null when none.
    virtual std::shared_ptr<Repeater> GetRepeater(const RepeaterData& data,
                                                  UserDataContent content) const = 0;
    // The repeaters of that content's progress, in list order.
    virtual std::vector<std::shared_ptr<Repeater>> GetRepeaters(UserDataContent content) const = 0;
};
