#pragma once
// OfferwallSaleChecker: the offer wall's sale window as the backend's entrance
// route announces it ({"msg", "dateStart", "dateEnd"}, server dates in UTC).
// A sale is on once its start has passed; the time left runs to its end, and
// the first look after the end switches the sale off. A reply without its
// keys, or with a date that does not read, switches the sale off and clears
// the player's "sale seen" flag; a backend error only logs a warning and keeps
// the last state.
//
// What it asks of the game (the route, the clock, the player's flag and the
// time text) comes in its Sources, which the offer wall's owner fills.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "engine/DateTime.h"
#include "engine/Json.h"
#include "engine/TimeSpan.h"

class OfferwallSaleChecker {
public:
    struct Sources {
        // The entrance route of the player: the reply, or the error's description.
        std::function<void(std::function<void(const Engine::Json&)>, std::function<void(const std::string&)>)>
            requestSaleData;
        // The game clock's UTC now; none while no clock runs.
        std::function<bool(Engine::DateTime&)> utcNow;
        // Clears the player's "offerwallSaleHasBeenSeen".
        std::function<void()> clearSaleSeen;
        // The time left as medium friendly text.
        std::function<std::string(Engine::TimeSpan)> friendlyTime;
    };

    explicit OfferwallSaleChecker(Sources sources) : _sources(std::move(sources)) {}

    void UpdateSaleDataFromServer();
    // The reply of the entrance route.
    void HandleSaleReply(const Engine::Json& reply);
    // The end of the sale minus now; the minimum time span without a clock.
    Engine::TimeSpan GetTimeRemaining() const;
    // The time left as text; once it has run out, the sale goes off and the text is empty.
    std::string UpdateTimerText();

    bool isSalesOn() const { return _isSalesOn; }
    void SetIsSalesOn(bool on) { _isSalesOn = on; }
    Engine::DateTime startDate() const { return _startDate; }
    Engine::DateTime endDate() const { return _endDate; }

private:
    Sources _sources;
    Engine::DateTime _startDate, _endDate;
    bool _isSalesOn = false;
};
