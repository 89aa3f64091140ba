/*
 * Checks the holder that lets several callers share the outcome of one asynchronous request.
 * Callers add a pair of listeners, and the holder counts as pending for as long as it has some.
 * Success or Error empties the holder and then calls the listeners in the order they were added.
 * The delayed variants are routines run by the task manager, which deliver a result already at
 * hand in a later frame, so a caller is not called back from inside its own request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AsyncServiceRequest.h"
#include "core/tasks/TaskManager.h"
#include "engine/testing/FrameDriver.h"

namespace async_service_request_test {

namespace {

using Engine::Testing::FrameDriver;
using Moorfield::Core::TaskManager;

struct ProviderError {
    std::string message;
};
using Request = AsyncServiceRequest<std::vector<int>, std::shared_ptr<ProviderError>>;

// A service in the pattern of its callers: one request at a time, every caller listens.
struct Service {
    Request request;
    int sent = 0;
    std::vector<std::string> heard;
    void Ask(const std::string& who) {
        // The question must come before AddListener, because adding a listener is what makes the
        // holder pending. Asked afterwards, the answer would be yes each time and nothing would be
        // sent.
        if (!request.HasPendingRequest())
            ++sent;
        request.AddListener(
            [this, who](const std::vector<int>& data) {
                heard.push_back(who + ":" + std::to_string(data.size()));
            },
            [this, who](const std::shared_ptr<ProviderError>& e) {
                heard.push_back(who + "!" + e->message);
            });
    }
};

TEST(AsyncServiceRequest, CallersWhileOneRequestIsPendingShareItsResultInOrder) {
    Service service;
    service.Ask("a");
    service.Ask("b");
    service.Ask("c");
    EXPECT_EQ(service.sent, 1);
    EXPECT_TRUE(service.request.HasPendingRequest());
    service.request.Success({1, 2});
    EXPECT_EQ(service.heard, (std::vector<std::string>{"a:2", "b:2", "c:2"}));
    EXPECT_FALSE(service.request.HasPendingRequest());

    service.Ask("d");
    EXPECT_EQ(service.sent, 2);
    service.request.Error(std::make_shared<ProviderError>(ProviderError{"down"}));
    service.request.Success({1});  // nobody waits any more
    EXPECT_EQ(service.heard.back(), "d!down");
    // The four entries are a, b, c and d. The late Success after the error added none, since the
    // error had already used up the listener of d.
    EXPECT_EQ(service.heard.size(), 4u);
}

TEST(AsyncServiceRequest, ACallerAskingAgainFromItsListenerWaitsForTheNextRequest) {
    Request request;
    std::vector<std::string> heard;
    request.AddListener(
        [&](const std::vector<int>&) {
            heard.push_back("first");
            // This listener is added during the delivery. It must neither be called by the Success
            // now running nor be cleared when that ends, so the holder has to set its list aside
            // before calling anyone.
            request.AddListener([&](const std::vector<int>&) { heard.push_back("again"); },
                                [](const std::shared_ptr<ProviderError>&) {});
        },
        [](const std::shared_ptr<ProviderError>&) {});
    request.Success({});
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    EXPECT_TRUE(request.HasPendingRequest());
    request.Success({});
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "again"}));
}

TEST(AsyncServiceRequest, AThrowingListenerStopsTheDeliveryAndLeavesTheHolderEmpty) {
    Request request;
    int later = 0;
    request.AddListener([](const std::vector<int>&) { throw std::runtime_error("listener"); },
                        [](const std::shared_ptr<ProviderError>&) {});
    request.AddListener([&](const std::vector<int>&) { ++later; },
                        [](const std::shared_ptr<ProviderError>&) {});
    // The exception reaches the caller of Success and the second listener is skipped. As the list
    // was emptied beforehand, the holder is not stuck as pending and the next caller can send a
    // new request.
    EXPECT_THROW(request.Success({}), std::runtime_error);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(request.HasPendingRequest());
}

TEST(AsyncServiceRequest, ACachedResultReachesAListenerAddedInTheSameFrameOneFrameLater) {
    FrameDriver driver;
    Service service;
    std::vector<int> cached{7, 8, 9};
    // The task starts before any listener exists. The delivery still reaches the one added below,
    // because the routine lets a frame pass before it looks at the list.
    auto task = TaskManager::CreateTask(service.request.DelayedSuccess(cached));
    task->Start();
    cached.clear();  // the routine keeps its own copy
    service.Ask("a");
    EXPECT_TRUE(service.heard.empty());  // never inside the call
    driver.Step(1);
    EXPECT_EQ(service.heard, std::vector<std::string>{"a:3"});
    EXPECT_FALSE(service.request.HasPendingRequest());

    auto failing = TaskManager::CreateTask(
        service.request.DelayedError(std::make_shared<ProviderError>(ProviderError{"cached"})));
    failing->Start();
    service.Ask("b");
    driver.Step(2);
    EXPECT_EQ(service.heard.back(), "b!cached");
}

TEST(AsyncServiceRequest, ADelayedDeliveryAfterItsHolderIsGoneDoesNothing) {
    FrameDriver driver;
    int heard = 0;
    std::shared_ptr<TaskManager::TaskState> task;
    {
        // The holder is destroyed at the end of this block while the routine is still waiting for
        // its frame. When it resumes it has to notice that and must not touch the holder; the
        // counter lives outside the block so it can still be checked.
        Request request;
        request.AddListener([&](const std::vector<int>&) { ++heard; },
                            [](const std::shared_ptr<ProviderError>&) {});
        task = TaskManager::CreateTask(request.DelayedSuccess({1}));
        task->Start();
    }
    driver.Step(2);
    EXPECT_EQ(heard, 0);
}

}  // namespace

}  // namespace async_service_request_test
