#pragma once
// SwrveService: the customer-engagement service. The SDK's start-up is
// switched off in this game: the service says so once, takes part in the game
// reset (and leaves the reset queue when its component goes), and answers its
// queries with empty results; nothing is ever queued or sent.
//
// Threading: main thread only.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "app/ports/IResettable.h"
#include "core/ServiceBase.h"
#include "engine/Json.h"

class ISwrveRequest {
public:
    virtual ~ISwrveRequest() = default;
    virtual void Send(std::function<void()> onComplete) = 0;
    virtual bool IsComplete() const = 0;
};

// The three request kinds complete at once when sent.
class SwrveRequestBase : public ISwrveRequest {
public:
    void Send(std::function<void()> onComplete) override;
    bool IsComplete() const override { return _isComplete; }
    void InvokeOnComplete();

private:
    std::function<void()> _onComplete;
    bool _isComplete = false;
};
class SwrveEventRequest final : public SwrveRequestBase {
public:
    SwrveEventRequest(std::string eventName, std::string payload)
        : eventName(std::move(eventName)), payload(std::move(payload)) {}
    std::string eventName, payload;
};
class SwrveUpdateUserPropertiesRequest final : public SwrveRequestBase {};
class SwrveUserIdLinkRequest final : public SwrveRequestBase {
public:
    explicit SwrveUserIdLinkRequest(std::string userId) : userId(std::move(userId)) {}
    std::string userId;
};

// Accepts the game's engagement events and purchases and does nothing with them.
class SwrveEventController {
public:
    void HandlePurchasedIAP(const std::string&, const std::string&, double) {}
    void SendEvents(int32_t, const std::string&, const std::string& = {}) {}
};

class SwrveService final : public ServiceBase, public IResettable {
public:
    static constexpr bool DisableSwrveSdkInitialization = true;

    // The service of the loaded scene; null without one.
    static SwrveService* instance();

    void Initialize() override;
    const std::string& swrveId() const { return _swrveId; }
    SwrveEventController* GetEventController() { return _swrveEventController.get(); }
    void SendEvent(const std::string&, const std::string&) {}
    void QueueRequest(std::shared_ptr<ISwrveRequest>) {}
    void UpdateRequestQueue() {}
    void UpdateUserProperties() {}
    void UpdateUserId(const std::string&) {}
    void HandleRequestComplete() { _currentRequest.reset(); }
    void Reset() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::deque<std::shared_ptr<ISwrveRequest>> _requestQueue;
    std::shared_ptr<ISwrveRequest> _currentRequest;
    std::unique_ptr<SwrveEventController> _swrveEventController;
    std::string _swrveId;
};
