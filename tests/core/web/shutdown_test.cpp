#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "core/tasks/ThreadUtility.h"
#include "core/web/ConnectionTester.h"
#include "core/web/QelWebRequest.h"
#include "engine/Cancellation.h"
#include "engine/WebRequest.h"
#include "engine/testing/FrameDriver.h"
#include "support/LoopbackServer.h"
#include "support/WebTestDriving.h"

namespace shutdown_test {

using namespace Moorfield::Core;
using Engine::Testing::FrameDriver;
using Testing::LoopbackServer;

namespace {

// Everything that talks to the network at once, every reply held: a retried
// request kept in a static, a plain engine request, connectivity polling, a
// forced probe and the start-up probe loop, and a worker waiting on the main
// thread. The process must end, whether it exits with the game still running
// or after the game has quit, and whatever order the statics die in.
void ExitWithEverythingInFlight(bool quitFirst) {
    ::alarm(30);  // a hang ends as SIGALRM rather than as a stuck test run
    static std::unique_ptr<QelWebRequest> request;
    static std::shared_ptr<Engine::WebRequest> plain;
    static Engine::CancellationTokenSource boot;
    auto* server = new LoopbackServer();
    auto gate = server->NewGate();
    server->server().Get("/held", [gate](const httplib::Request&, httplib::Response& res) {
        gate->Wait();
        res.set_content("late", "text/plain");
    });
    auto* driver = new FrameDriver(Testing::EighthSecondFrames());
    ConnectionTester::ResetState();
    ConnectionTester::SetEndpoints({server->Url("/held"), server->Url("/held"), server->Url("/held")});
    ConnectionTester::StartConnectionPolling();
    ConnectionTester::ForceConnectionTest([](bool) {});
    ConnectionTester::ConnectionTestOnBoot(boot.Token());
    request = std::make_unique<QelWebRequest>(QelWebRequestParams{server->Url("/held"), "GET", 3, 0.5f, 10});
    request->Send([](QelWebRequest&) {});
    plain = Engine::WebRequest::Get(server->Url("/held"));
    plain->SendWebRequest();
    std::thread([] {
        try {
            ThreadUtility::RunOnMainThread([] {});
        } catch (...) {
        }
    }).detach();
    Testing::StepSettled(*driver, *server, 4);
    if (quitFirst)
        driver->Quit();
    std::exit(0);
}

TEST(WebShutdownTest, TheProcessExitsWithRequestsProbesAndPollingInFlight) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exiting child's data folder is made under it, and goes with it.
    const Engine::Testing::TemporaryFolderScope temporary;
    for (const bool quitFirst : {false, true})
        EXPECT_EXIT(ExitWithEverythingInFlight(quitFirst), ::testing::ExitedWithCode(0), "")
            << (quitFirst ? "after the quit" : "with the game running");
}

}  // namespace

}  // namespace shutdown_test
