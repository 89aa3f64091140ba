#pragma once
// AsyncServiceRequest<TOutput, TError>: the callers waiting for one asynchronous
// request. While a request is under way further callers only add listeners;
// when its result or error arrives every waiting listener hears it once, in the
// order they asked, and the holder is empty again. DelayedSuccess / DelayedError
// hand a cached answer out one frame later through the same path, so a caller
// is always answered after its call has returned.
//
// A delivery takes the waiting listeners out before it calls them: a listener
// that asks again from inside its callback is waiting for the next request and
// is not dropped with this one. A listener that throws stops the delivery (the
// remaining listeners of that request are not called) and the exception goes
// to the caller of Success or Error; the holder is empty either way.
//
// A delayed delivery made after its holder is gone does nothing.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Routine.h"

template <class TOutput, class TError>
class AsyncServiceRequest {
public:
    using SuccessListener = std::function<void(const TOutput&)>;
    using ErrorListener = std::function<void(const TError&)>;

    AsyncServiceRequest() = default;
    AsyncServiceRequest(const AsyncServiceRequest&) = delete;
    AsyncServiceRequest& operator=(const AsyncServiceRequest&) = delete;

    void AddListener(SuccessListener onSuccess, ErrorListener onError) {
        _state->_onCompleteListeners.push_back(std::move(onSuccess));
        _state->_onErrorListeners.push_back(std::move(onError));
    }

    bool HasPendingRequest() const {
        return !_state->_onCompleteListeners.empty() || !_state->_onErrorListeners.empty();
    }

    void Success(const TOutput& data) { DeliverSuccess(*_state, data); }
    void Error(const TError& error) { DeliverError(*_state, error); }

    // One frame later, Success with a copy of data (run as a frame-stepped task).
    Engine::Routine DelayedSuccess(TOutput data) { return Delayed<true>(_state, std::move(data)); }
    // One frame later, Error with a copy of error.
    Engine::Routine DelayedError(TError error) { return Delayed<false>(_state, std::move(error)); }

private:
    struct State {
        std::vector<SuccessListener> _onCompleteListeners;
        std::vector<ErrorListener> _onErrorListeners;
    };

    static void ClearRequest(State& state) {
        state._onCompleteListeners.clear();
        state._onErrorListeners.clear();
    }

    template <bool success, class T>
    static Engine::Routine Delayed(std::weak_ptr<State> weak, T value) {
        co_yield nullptr;
        if (const std::shared_ptr<State> state = weak.lock()) {
            if constexpr (success)
                DeliverSuccess(*state, value);
            else
                DeliverError(*state, value);
        }
    }
    static void DeliverSuccess(State& state, const TOutput& data) {
        std::vector<SuccessListener> listeners = std::move(state._onCompleteListeners);
        ClearRequest(state);
        for (const SuccessListener& listener : listeners)
            if (listener)
                listener(data);
    }
    static void DeliverError(State& state, const TError& error) {
        std::vector<ErrorListener> listeners = std::move(state._onErrorListeners);
        ClearRequest(state);
        for (const ErrorListener& listener : listeners)
            if (listener)
                listener(error);
    }

    std::shared_ptr<State> _state = std::make_shared<State>();
};
