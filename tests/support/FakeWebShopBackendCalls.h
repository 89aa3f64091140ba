/*
 * Plays back answers from two queues, one for the parity table and one for access tokens, which a
 * test fills in call order with the static makers. Both calls follow the same path: count, take an
 * answer, wait a frame, then throw or return. The queues are independent, so a parity call does
 * not use up a token answer.
 */
#pragma once
// A scripted WebShopBackendCalls: each call takes the next scripted answer
// (a reply, or a failure to throw) and counts itself; with no answer left it
// fails as the backend would with WWW. An answer may wait some frames first.

#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "app/ports/BackendServiceCallManager.h"
#include "backend/ports/WebShopBackendCalls.h"

namespace Testing {

class FakeWebShopBackendCalls : public WebShopBackendCalls {
public:
    // When failure is set it wins and reply is ignored.
    struct Answer {
        Engine::Json reply;
        std::exception_ptr failure;
    };
    static Answer Reply(Engine::Json reply) { return {std::move(reply), nullptr}; }
    static Answer Token(const std::string& token) { return {Engine::Json(token), nullptr}; }
    static Answer Error(BackendError::BackendErrorTypeKey type) {
        return {{},
                std::make_exception_ptr(BackendServiceCallManager::BackendException(BackendError(type, "")))};
    }
    // Wraps the error under its static type E, so pass the exact type the catching code expects.
    template <class E>
    static Answer Fail(E error) {
        return {{}, std::make_exception_ptr(std::move(error))};
    }

    Engine::Async<Engine::Json> FetchParityTableByOfferSource(std::string offerSource,
                                                              Engine::CancellationToken token) override {
        ++parityCalls;
        offerSources.push_back(offerSource);
        // Taken before the wait, so overlapping calls get answers in the order they reach this
        // line, not the order they finish.
        Answer answer = Next(parity);
        co_await Engine::NextFrame(token);
        if (answer.failure)
            std::rethrow_exception(answer.failure);
        co_return answer.reply;
    }
    Engine::Async<std::string> GetXsollaAccessToken(Engine::CancellationToken token) override {
        ++tokenCalls;
        Answer answer = Next(tokens);
        co_await Engine::NextFrame(token);
        if (answer.failure)
            std::rethrow_exception(answer.failure);
        // The reply must hold a string here, as Token makes it.
        co_return answer.reply.get<std::string>();
    }

    std::deque<Answer> parity;
    std::deque<Answer> tokens;
    int parityCalls = 0;
    int tokenCalls = 0;
    std::vector<std::string> offerSources;

private:
    static Answer Next(std::deque<Answer>& answers) {
        // Needed before front(), which is undefined on an empty deque.
        if (answers.empty())
            return Error(BackendError::BackendErrorTypeKey::WWW);
        // Moved out first, because pop_front destroys the element.
        Answer answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
};

}  // namespace Testing
