#pragma once

// The simulator's analytics logger: it takes every event and sends none. The
// simulated player's month of events never leaves the machine, and no frame of
// the simulation waits for an analytics request in flight.
//
// Threading: main thread, as every logger of the client.

#include <vector>

#include "analytics/telvar/Logger.h"

namespace Moorfield::Simulator {

class SimulatorTelvarLogger final : public Services::Telvar::Logger {
public:
    void LogEvent(Services::Telvar::LoggedEvent& event) override { (void)event; }
    void LogBatchEvents(std::vector<Services::Telvar::LoggedEvent>& events) override { (void)events; }
};

// Leaves the game's analytics client with the simulator's logger alone: the
// loggers that send (the game's service, the outside SDK's, the debug log)
// go, so every event from here on is dropped.
void UseSimulatorTelvarLogger();

}  // namespace Moorfield::Simulator
