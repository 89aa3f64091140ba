/*
 * Carries a cancel request from a source to the callbacks registered through its tokens. They meet
 * in a shared state, whose mutex guards the callback list and whose flag is set once. Callbacks
 * run outside that lock, on the thread that cancels or, when registered too late, on the
 * registering one. Linked sources and node destruction feed the same path.
 */
#include "engine/Cancellation.h"

#include "engine/Component.h"
#include "engine/Runtime.h"

namespace Engine {

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // Removes the callback held so far; without this it would stay registered with no handle
        // left to remove it.
        Dispose();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

// Finds nothing once cancelling has taken the list, so a callback already taken still runs.
void CancellationRegistration::Dispose() {
    if (auto state = state_.lock()) {
        std::lock_guard lock(state->mutex);
        auto& cbs = state->callbacks;
        for (auto it = cbs.begin(); it != cbs.end(); ++it) {
            if (it->first == id_) {
                cbs.erase(it);
                break;
            }
        }
    }
    state_.reset();
    id_ = 0;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested())
        throw OperationCanceledException(*this);
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback)
        return {};
    {
        std::lock_guard lock(state_->mutex);
        // Tested under the mutex CancelState holds while it sets the flag, so a callback is either
        // in the list it takes or run below, never lost.
        if (!state_->cancelled.load()) {
            const uint64_t id = ++state_->lastId;
            state_->callbacks.emplace_back(id, std::move(callback));
            return CancellationRegistration(state_, id);
        }
    }
    callback();
    return {};
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<Detail::CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource() = default;

std::unique_ptr<CancellationTokenSource> CancellationTokenSource::CreateLinkedTokenSource(
    const std::vector<CancellationToken>& tokens) {
    auto linked = std::make_unique<CancellationTokenSource>();
    // The parents hold only a weak reference, so a linked source may die first.
    std::weak_ptr<Detail::CancellationState> weak = linked->state_;
    // A parent already cancelled runs the lambda inside Register, so the linked source is returned
    // cancelled.
    for (const auto& token : tokens) {
        linked->links_.push_back(token.Register([weak] {
            if (auto state = weak.lock()) {
                CancellationTokenSource::CancelState(state);
            }
        }));
    }
    return linked;
}

void CancellationTokenSource::Cancel() {
    CancelState(state_);
}

void CancellationTokenSource::CancelState(const std::shared_ptr<Detail::CancellationState>& state) {
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
    {
        std::lock_guard lock(state->mutex);
        // Only the first call gets past this; later ones return without running anything.
        if (state->cancelled.exchange(true))
            return;
        // Emptying the list under the lock lets callbacks register or dispose without deadlocking
        // on the mutex.
        callbacks.swap(state->callbacks);
    }
    for (auto& [id, callback] : callbacks)
        callback();
}

namespace {
// Cancels its source when its node is destroyed.
class DestroyCancellation final : public Component {
public:
    CancellationTokenSource source;
    // Also when the node never became active (no OnDestroy then).
    ~DestroyCancellation() override { source.Cancel(); }
    void OnDestroy() override { source.Cancel(); }
};
}  // namespace

CancellationToken GetCancellationTokenOnDestroy(Node* node) {
    CancellationTokenSource cancelled;
    if (!node || node->IsDestroyRequested()) {
        cancelled.Cancel();
        return cancelled.Token();
    }
    // One binder serves the whole node, so its tokens share one source.
    auto* binder = node->GetComponent<DestroyCancellation>();
    if (!binder)
        binder = node->AddComponent<DestroyCancellation>();
    return binder->source.Token();
}

CancellationToken GetCancellationTokenOnDestroy(Component* component) {
    return GetCancellationTokenOnDestroy(component ? component->node() : nullptr);
}

CancellationToken ApplicationExitToken() {
    return Runtime::Require().exitCancellation_->Token();
}

}  // namespace Engine
