#pragma once
// Moorfield::Core::ConnectionTester: whether the game is online. The answer
// combines the device's own reachability, re-read every 5 s by a watch loop,
// with HTTP probes: a GET of one of three public web sites through
// QelWebRequest (three attempts of 3 s, 0.5 s apart), good when the status is
// 2xx. Probes run at start-up (moving through the sites until one answers),
// every pollSeconds while polling is on, and on demand. After a failed probe the
// next site is tried, and its index is kept in the device preferences under
// "ENDPOINT INDEX" so the next run starts with the site that worked last.
//
// All state is static and lives for the process; ResetState returns it to its
// start-up values (a test process runs many games).
//
// Threading: main thread only, except subscribing to and unsubscribing from
// OnConnectionStatusUpdate, which any thread may do.

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/tasks/TaskManager.h"
#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/ConcurrentEvent.h"
#include "engine/NetworkReachability.h"
#include "engine/Routine.h"

namespace Moorfield::Core {

using ConnectionStatusUpdate = std::function<void(bool connected)>;

class ConnectionTester {
public:
    static constexpr const char* ENDPOINT_INDEX_PREF = "ENDPOINT INDEX";
    static constexpr float CONNECTION_TEST_TIMEOUT_SECONDS = 3.0f;
    static constexpr int kEndpointCount = 3;
    using Endpoints = std::array<std::string, kEndpointCount>;

    // Raised with isConnected after every start-up and polling probe.
    static Engine::ConcurrentEvent<bool> OnConnectionStatusUpdate;
    // Polling period in seconds.
    static float pollSeconds;
    // Debug-log switch; nothing depends on it.
    static bool showDebugLogs;

    // The device can reach the network and the last probe succeeded.
    static bool isConnected();

    // Probes now and reports isConnected to onComplete. While a forced probe is
    // under way, further callers wait for its answer.
    static void ForceConnectionTest(ConnectionStatusUpdate onComplete);
    static void StartConnectionPolling();
    static void StopConnectionPolling();
    // Starts the reachability watch (one at a time), until the token is cancelled.
    static void CheckForReachabilityChange(Engine::CancellationToken token);
    // Starts the start-up test (one at a time): probes until one succeeds, the
    // sites have all been tried, or the token is cancelled.
    static void ConnectionTestOnBoot(Engine::CancellationToken token);

    // The probe targets in order; the game's are three public HTTPS home pages.
    // An empty target is no site: its probe answers "not connected" at once.
    static const Endpoints& endpoints() { return _endpoints; }
    static void SetEndpoints(Endpoints endpoints);
    static const Endpoints& DefaultEndpoints();
    // The index of the site the next probe uses.
    static int endpointIndex();
    static bool isCheckingOnBoot() { return _isCheckingOnBoot; }
    static bool isCheckingReachability() { return _isCheckingReachability; }
    static bool isPolling() { return _pollTask != nullptr; }
    static Engine::NetworkReachability lastReachability() { return _lastReachability; }

    // Start-up values again: no probe result, no loops marked running, no
    // polling, the site index re-read from the preferences on next use, the
    // default sites. Subscribers stay.
    static void ResetState();

    // The probe routine, run as a task; onComplete hears isConnected.
    static Engine::Routine RunConnectionCheck(ConnectionStatusUpdate onComplete);

private:
    static Engine::Routine PollConnection();
    static Engine::Async<void> ReachabilityLoop(Engine::CancellationToken token);
    static Engine::Async<void> BootLoop(Engine::CancellationToken token);
    static void PollDelegate(bool connected);
    static void ForceDelegate(bool connected);
    static void EnsureInitialized();

    struct ForcedWaiters {
        std::mutex mutex;
        std::vector<ConnectionStatusUpdate> callbacks;
    };
    static ForcedWaiters _OnForcedStatusCheck;
    static std::shared_ptr<Task> _pollTask;
    static std::shared_ptr<Task> _forceTask;
    static bool _forceReported;
    static int _endpointIndex;
    static bool _initialized;
    static Endpoints _endpoints;
    static bool _isConnected;
    static bool _isCheckingOnBoot;
    static Engine::NetworkReachability _lastReachability;
    static bool _isCheckingReachability;
};

}  // namespace Moorfield::Core
