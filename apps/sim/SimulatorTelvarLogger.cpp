/*
 * Swaps the loggers on the shared analytics client: three are taken off by their type first, and
 * only then is the one that ignores its events put on.
 */
#include "apps/sim/SimulatorTelvarLogger.h"

#include "analytics/sdk/FirebaseAnalyticsLogger.h"
#include "analytics/telvar/TelvarClient.h"
#include "analytics/telvar/TelvarLogger.h"

namespace Moorfield::Simulator {

void UseSimulatorTelvarLogger() {
    Services::Telvar::TelvarClient& client = Services::Telvar::TelvarClient::Instance();
    client.RemoveLogger<Services::Telvar::TelvarLogger>();
    client.RemoveLogger<::Services::Analytics::FirebaseAnalyticsLogger>();
    client.RemoveLogger<Services::Telvar::DebugLogger>();
    client.AddLogger<SimulatorTelvarLogger>();
}

}  // namespace Moorfield::Simulator
