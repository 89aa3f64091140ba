/*
 * Keeps a billing client connected and records whether it offers the external billing program.
 * Initialization creates the client, connects it, then reads the retry limits and subscribes to
 * their changes. A connection clears the retry count and asks for availability; a disconnection
 * leads back to Connect while the count allows. Callbacks that use the manager carry a weak copy
 * of _alive and leave the manager alone once it has expired, since the client or the timer may
 * call them late.
 */
#include "store/ExternalBillingClientManager.h"

#include <cmath>
#include <exception>
#include <limits>
#include <utility>

namespace Features::Store {

namespace {

// The absolute value of a stored whole number, held to int32.
std::optional<int32_t> AbsoluteCount(const Engine::Json& value) {
    if (!value.is_number())
        return std::nullopt;
    const double number = std::abs(value.get<double>());
    if (!std::isfinite(number))
        return std::nullopt;
    // Capped before the cast, because converting a double beyond the range of int32 is undefined:
    // 5e9 becomes 2147483647, and a stored -3.7 becomes 3.
    return int32_t(std::min(number, double(std::numeric_limits<int32_t>::max())));
}

}  // namespace

ExternalBillingClientManager::ExternalBillingClientManager(Dependencies dependencies)
    : _deps(std::move(dependencies)) {}

// Remote updates end first. The weak copies of _alive held by callbacks expire when the member
// itself is destroyed, right after this body.
ExternalBillingClientManager::~ExternalBillingClientManager() {
    Dispose();
    *_alive = false;
}

void ExternalBillingClientManager::InitializeExternalBillingClient() {
    _client = _deps.makeClient ? _deps.makeClient() : nullptr;
    // Starts with the limits the object already has; those read by the next call then apply to
    // this connection's later retries too.
    Connect();
    UpdateRemoteConfigParameters();
    if (_deps.remoteUpdated != nullptr) {
        const std::weak_ptr<bool> alive = _alive;
        _remoteUpdates = _deps.remoteUpdated->Subscribe([this, alive](const std::vector<std::string>& keys) {
            if (!alive.expired())
                HandleRemoteConfigUpdated(keys);
        });
    }
}

void ExternalBillingClientManager::Connect() {
    if (_client == nullptr)
        return;
    const std::weak_ptr<bool> alive = _alive;
    _client->StartConnection(
        [this, alive] {
            if (!alive.expired())
                OnExternalBillingClientConnected();
        },
        [this, alive](int code) {
            if (!alive.expired())
                OnExternalBillingClientDisconnected(code);
        });
}

void ExternalBillingClientManager::OnExternalBillingClientConnected() {
    // Gives the next outage its full number of retries.
    _retryCount = 0;
    UpdateIsBillingProgramAvailable();
}

void ExternalBillingClientManager::OnExternalBillingClientDisconnected(int) {
    // The count rises in TryToReconnect and is cleared on connection, so it measures retries in a
    // row, not over the manager's lifetime.
    if (_retryCount <= _attemptsNumber)
        TryToReconnect();
}

void ExternalBillingClientManager::TryToReconnect() {
    ++_retryCount;
    const std::weak_ptr<bool> alive = _alive;
    const auto reconnect = [this, alive] {
        if (!alive.expired())
            Connect();
    };
    // Without a timer hook the reconnect runs at once, inside the disconnect callback.
    if (_deps.after)
        _deps.after(_millisecondsDelayBetweenRetries, reconnect);
    else
        reconnect();
}

void ExternalBillingClientManager::UpdateIsBillingProgramAvailable() {
    if (_client == nullptr)
        return;
    const std::weak_ptr<bool> alive = _alive;
    // Until the answer arrives the flag keeps its previous value.
    _client->IsExternalOfferAvailable([this, alive](int code) {
        if (!alive.expired())
            IsBillingProgramAvailable = code == Sdk::Store::OK;
    });
}

void ExternalBillingClientManager::UpdateRemoteConfigParameters() {
    if (!_deps.remoteSetting)
        return;
    try {
        const std::optional<Engine::Json> setting = _deps.remoteSetting(kRemoteSettingKey);
        if (!setting || !setting->is_object())
            return;
        // The setting's own defaults stand for a value it lacks.
        const auto attempts =
            AbsoluteCount(setting->value("ExternalContentLinkReconnectionAttempts", Engine::Json(3)));
        const auto delay =
            AbsoluteCount(setting->value("ExternalContentLinkMillisecondsRetryDelay", Engine::Json(2000)));
        // Both or neither: when one value is not a number, the other is not taken either, so the
        // two limits come from the same setting.
        if (attempts && delay) {
            _attemptsNumber = *attempts;
            _millisecondsDelayBetweenRetries = *delay;
        }
    } catch (const std::exception&) {
        // No setting or a service not ready: the limits stay.
    }
}

void ExternalBillingClientManager::HandleRemoteConfigUpdated(const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
        if (key == kRemoteSettingKey) {
            // One read covers both limits, so the first match ends the search.
            UpdateRemoteConfigParameters();
            return;
        }
}

// IsReady is needed beside the flag, because the disconnect handler leaves the flag as the last
// availability answer set it.
bool ExternalBillingClientManager::ShouldDisplayExternalBillingPopup() const {
    return _client != nullptr && _client->IsReady() && IsBillingProgramAvailable;
}

// Reports through answer: false with an empty token, or true with the reporting token. The launch
// mode leaves opening the link to the caller, so nothing here opens it.
void ExternalBillingClientManager::DisplayExternalLinkingPopUpAndGetResponse(
    const std::string& urlToDisplay, const std::string&, std::function<void(bool, std::string)> answer) {
    if (_client == nullptr) {
        if (answer)
            answer(false, std::string());
        return;
    }
    const std::weak_ptr<bool> alive = _alive;
    _client->ShowExternalLinkNotice(urlToDisplay, Sdk::Store::ExternalLinkType::LINK_TO_DIGITAL_CONTENT_OFFER,
                                    Sdk::Store::ExternalLaunchMode::CALLER_WILL_LAUNCH_LINK,
                                    [this, alive, answer](int code) {
                                        // alive is tested first, because _client may be read only
                                        // while the manager exists. The callback owns a copy of
                                        // answer, so the caller is still told false after the
                                        // manager is gone.
                                        if (alive.expired() || code != Sdk::Store::OK || _client == nullptr) {
                                            if (answer)
                                                answer(false, std::string());
                                            return;
                                        }
                                        // Captures only answer and not the manager, so it needs no
                                        // alive check.
                                        _client->CreateReportingDetails([answer](int, std::string token) {
                                            if (answer)
                                                answer(true, std::move(token));
                                        });
                                    });
}

// The flag lets the destructor call this again after an explicit Dispose.
void ExternalBillingClientManager::Dispose() {
    if (_disposed)
        return;
    _remoteUpdates = {};
    _disposed = true;
}

}  // namespace Features::Store
