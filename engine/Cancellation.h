#pragma once
// Cancellation for awaitable tasks: a CancellationTokenSource cancels; its
// CancellationTokens observe. A default token can never be cancelled. Linked
// sources cancel when any of their parents does. Engine tokens: one bound to a
// node's lifetime (cancelled when the node is destroyed) and one bound to the
// application's exit.
//
// Threading: Cancel, IsCancellationRequested and Register may be called from any
// thread. Callbacks run on the thread that cancels, outside any lock; one
// registered after cancellation runs at once on the registering thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace Engine {

class Component;
class Node;

namespace Detail {
struct CancellationState {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
    uint64_t lastId = 0;
};
}  // namespace Detail

// Unregisters its callback when destroyed (or on Dispose).
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<Detail::CancellationState> state, uint64_t id)
        : state_(std::move(state)), id_(id) {}
    CancellationRegistration(CancellationRegistration&& other) noexcept { *this = std::move(other); }
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    ~CancellationRegistration() { Dispose(); }
    void Dispose();

private:
    std::weak_ptr<Detail::CancellationState> state_;
    uint64_t id_ = 0;
};

class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state_ && state_->cancelled.load(); }
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;
    bool operator==(const CancellationToken& other) const { return state_ == other.state_; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<Detail::CancellationState> state_;
};

class OperationCanceledException : public std::runtime_error {
public:
    explicit OperationCanceledException(CancellationToken token = {})
        : std::runtime_error("The operation was canceled."), token_(std::move(token)) {}
    const CancellationToken& token() const { return token_; }

private:
    CancellationToken token_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();
    ~CancellationTokenSource();
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    // A source that is cancelled when any of the tokens is (or at once, when one already is).
    static std::unique_ptr<CancellationTokenSource> CreateLinkedTokenSource(
        const std::vector<CancellationToken>& tokens);
    static std::unique_ptr<CancellationTokenSource> CreateLinkedTokenSource(const CancellationToken& a,
                                                                            const CancellationToken& b) {
        return CreateLinkedTokenSource(std::vector<CancellationToken>{a, b});
    }

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->cancelled.load(); }
    // Cancels once; later calls do nothing. Runs the callbacks in registration order.
    void Cancel();

private:
    static void CancelState(const std::shared_ptr<Detail::CancellationState>& state);
    std::shared_ptr<Detail::CancellationState> state_;
    std::vector<CancellationRegistration> links_;
};

// A token cancelled when the node (or the component's node) is destroyed. Main thread only.
CancellationToken GetCancellationTokenOnDestroy(Node* node);
CancellationToken GetCancellationTokenOnDestroy(Component* component);
// The token cancelled when the running application quits. Main thread only.
CancellationToken ApplicationExitToken();

}  // namespace Engine
