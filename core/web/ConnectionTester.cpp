#include "core/web/ConnectionTester.h"

#include <algorithm>
#include <exception>

#include "core/Debug.h"
#include "core/web/QelWebRequest.h"
#include "core/web/WebRequestExtensions.h"
#include "engine/Device.h"
#include "engine/Prefs.h"
#include "engine/Time.h"

namespace Moorfield::Core {

Engine::ConcurrentEvent<bool> ConnectionTester::OnConnectionStatusUpdate;
float ConnectionTester::pollSeconds = 10;
bool ConnectionTester::showDebugLogs = false;
ConnectionTester::ForcedWaiters ConnectionTester::_OnForcedStatusCheck;
std::shared_ptr<Task> ConnectionTester::_pollTask;
std::shared_ptr<Task> ConnectionTester::_forceTask;
bool ConnectionTester::_forceReported = false;
int ConnectionTester::_endpointIndex = 0;
bool ConnectionTester::_initialized = false;
ConnectionTester::Endpoints ConnectionTester::_endpoints = ConnectionTester::DefaultEndpoints();
bool ConnectionTester::_isConnected = false;
bool ConnectionTester::_isCheckingOnBoot = false;
Engine::NetworkReachability ConnectionTester::_lastReachability = Engine::NetworkReachability::NotReachable;
bool ConnectionTester::_isCheckingReachability = false;

const ConnectionTester::Endpoints& ConnectionTester::DefaultEndpoints() {
    static const Endpoints endpoints = {"https://www.google.com/", "https://www.wikipedia.org/",
                                        "https://www.apple.com/"};
    return endpoints;
}

void ConnectionTester::SetEndpoints(Endpoints endpoints) {
    _endpoints = std::move(endpoints);
}

void ConnectionTester::EnsureInitialized() {
    if (_initialized)
        return;
    _initialized = true;
    _endpointIndex = std::clamp(Engine::Prefs::GetInt(ENDPOINT_INDEX_PREF, 0), 0, kEndpointCount - 1);
}

int ConnectionTester::endpointIndex() {
    EnsureInitialized();
    return _endpointIndex;
}

void ConnectionTester::ResetState() {
    if (_pollTask)
        _pollTask->Stop();
    _pollTask.reset();
    _forceTask.reset();
    _forceReported = false;
    {
        std::lock_guard lock(_OnForcedStatusCheck.mutex);
        _OnForcedStatusCheck.callbacks.clear();
    }
    _initialized = false;
    _endpointIndex = 0;
    _endpoints = DefaultEndpoints();
    _isConnected = false;
    _isCheckingOnBoot = false;
    _lastReachability = Engine::NetworkReachability::NotReachable;
    _isCheckingReachability = false;
    pollSeconds = 10;
}

bool ConnectionTester::isConnected() {
    return _lastReachability != Engine::NetworkReachability::NotReachable && _isConnected;
}

// ---- the probe -------------------------------------------------------------------

Engine::Routine ConnectionTester::RunConnectionCheck(ConnectionStatusUpdate onComplete) {
    EnsureInitialized();
    // No site to ask (a device without a network, as the simulator's): the
    // answer is "not connected" at once, with no request made.
    if (_endpoints[static_cast<size_t>(_endpointIndex)].empty()) {
        _isConnected = false;
        if (onComplete)
            onComplete(isConnected());
        _endpointIndex = (_endpointIndex + 1) % kEndpointCount;
        Engine::Prefs::SetInt(ENDPOINT_INDEX_PREF, _endpointIndex);
        co_yield nullptr;
        co_return;
    }
    const QelWebRequestParams params(_endpoints[static_cast<size_t>(_endpointIndex)], "GET", 2, 0.5f,
                                     CONNECTION_TEST_TIMEOUT_SECONDS);
    // The request goes with the routine, also when the routine is stopped early.
    // Its attempts hold a virtual clock to real time while their transfers run,
    // so the boot's wait for the answer is not run out before they had their chance.
    const auto request = std::make_unique<QelWebRequest>(params);
    co_yield request->Send(nullptr, [] { return std::make_shared<Engine::DownloadHandlerBuffer>(); });

    _isConnected =
        WebRequestExtensions::GetResponseCategory(request->responseCode()) == WebRequestStatus::Success;
    request->Dispose();
    if (onComplete)
        onComplete(isConnected());
    if (!_isConnected) {
        _endpointIndex = (_endpointIndex + 1) % kEndpointCount;
        Engine::Prefs::SetInt(ENDPOINT_INDEX_PREF, _endpointIndex);
    }
    co_yield nullptr;
}

void ConnectionTester::PollDelegate(bool connected) {
    OnConnectionStatusUpdate.Invoke(connected);
}

void ConnectionTester::ForceDelegate(bool connected) {
    _forceReported = true;
    std::vector<ConnectionStatusUpdate> callbacks;
    {
        std::lock_guard lock(_OnForcedStatusCheck.mutex);
        callbacks.swap(_OnForcedStatusCheck.callbacks);
    }
    for (const auto& callback : callbacks)
        if (callback)
            callback(connected);
}

// ---- forced probes and polling --------------------------------------------------

void ConnectionTester::ForceConnectionTest(ConnectionStatusUpdate onComplete) {
    {
        std::lock_guard lock(_OnForcedStatusCheck.mutex);
        _OnForcedStatusCheck.callbacks.push_back(std::move(onComplete));
    }
    const bool inProgress = _forceTask && _forceTask->Running() && !_forceReported;
    if (inProgress)
        return;
    // Callers left waiting by a probe that was stopped before it answered (a game
    // reset) stay queued and hear this probe's answer.
    _forceReported = false;
    _forceTask = std::make_shared<Task>(RunConnectionCheck(ForceDelegate));
}

void ConnectionTester::StartConnectionPolling() {
    if (_pollTask)
        return;
    _pollTask = std::make_shared<Task>(PollConnection());
}

void ConnectionTester::StopConnectionPolling() {
    if (!_pollTask)
        return;
    _pollTask->Stop();
    _pollTask.reset();
}

Engine::Routine ConnectionTester::PollConnection() {
    for (;;) {
        const double started = Engine::Time::time();
        const auto probe = std::make_shared<Task>(RunConnectionCheck(PollDelegate));
        while (probe->Running())
            co_yield nullptr;
        const double elapsed = Engine::Time::time() - started;
        if (elapsed < pollSeconds)
            co_yield Engine::WaitForSeconds{pollSeconds - elapsed};
    }
}

// ---- the asynchronous loops --------------------------------------------------------

// One pass of a connectivity loop: the pass coroutine's answer (false: the loop
// ends), or false once cancelled. A pass that fails is logged and followed by a
// frame's wait, so a fault that repeats cannot spin the main thread.
using LoopPass = Engine::Async<bool> (*)(Engine::CancellationToken);

static Engine::Async<bool> RunLoopPass(LoopPass pass, Engine::CancellationToken token) {
    try {
        auto step = pass(token);
        const bool more = co_await step;
        co_return more;
    } catch (const Engine::OperationCanceledException&) {
        co_return false;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[ConnectionTester] ") + e.what());
    }
    try {
        auto nextFrame = Engine::NextFrame(token);
        co_await nextFrame;
    } catch (const Engine::OperationCanceledException&) {
        co_return false;
    }
    co_return true;
}

void ConnectionTester::CheckForReachabilityChange(Engine::CancellationToken token) {
    if (_isCheckingReachability)
        return;
    _isCheckingReachability = true;
    ReachabilityLoop(std::move(token)).Forget();
}

Engine::Async<void> ConnectionTester::ReachabilityLoop(Engine::CancellationToken token) {
    const LoopPass pass = [](Engine::CancellationToken token) -> Engine::Async<bool> {
        // Awaiters are named: GCC 12 mishandles temporaries in a co_await expression.
        auto toMainThread = Engine::SwitchToMainThread();
        co_await toMainThread;
        _lastReachability = Engine::Device::facts().internetReachability;
        auto pause = Engine::Delay(5.0, token);
        co_await pause;
        co_return true;
    };
    while (!token.IsCancellationRequested()) {
        auto step = RunLoopPass(pass, token);
        if (!co_await step)
            break;
    }
    _isCheckingReachability = false;
}

void ConnectionTester::ConnectionTestOnBoot(Engine::CancellationToken token) {
    if (_isCheckingOnBoot)
        return;
    _isCheckingOnBoot = true;
    BootLoop(std::move(token)).Forget();
}

Engine::Async<void> ConnectionTester::BootLoop(Engine::CancellationToken token) {
    const LoopPass pass = [](Engine::CancellationToken token) -> Engine::Async<bool> {
        if (_isConnected)
            co_return false;
        const double started = Engine::Time::realtimeSinceStartup();
        const auto probe = std::make_shared<Task>(RunConnectionCheck(PollDelegate));
        auto probeEnded = Engine::WaitUntil([probe] { return !probe->Running(); }, token);
        co_await probeEnded;
        // A slow mobile connection counts as online.
        if (!isConnected() && Engine::Time::realtimeSinceStartup() - started >= 3.0 &&
            _lastReachability == Engine::NetworkReachability::ReachableViaCarrierDataNetwork) {
            _isConnected = true;
            co_return false;
        }
        if (isConnected())
            co_return false;
        auto pause = Engine::Delay(0.1, token);
        co_await pause;
        // Back at the first site: every site has been tried.
        co_return _endpointIndex != 0;
    };
    for (;;) {
        auto step = RunLoopPass(pass, token);
        if (!co_await step)
            break;
    }
    _isCheckingOnBoot = false;
}

}  // namespace Moorfield::Core
