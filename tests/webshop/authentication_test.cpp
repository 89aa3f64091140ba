// The web-shop login: nothing asked when purchases are off, RUNTIME_EXCEPTION
// retried every 5 s of game time until a token comes (which becomes the REST
// client's bearer), other backend errors passed on at once, anything else
// wrapped, and the caller's cancellation passed on as one.

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/FrameDriver.h"
#include "support/FakeWebShopBackendCalls.h"
#include "webshop/XsollaApis.h"
#include "webshop/XsollaAuthenticationManager.h"

namespace authentication_test {

namespace {

using namespace Moorfield::Services::ExternalPayment;
using Extensions::XsollaApis;
using Testing::FakeWebShopBackendCalls;
using Key = BackendError::BackendErrorTypeKey;

// Each test queues replies in a fake backend, starts a login and, where it has to wait, steps a
// frame driver until the task completes. It then checks the outcome, how often the backend was
// asked and, in some tests, which token the REST client holds. That token is static state, so the
// fixture resets it before and after each test.
class AuthenticationTest : public ::testing::Test {
protected:
    AuthenticationTest() { XsollaApis::Reset(); }
    ~AuthenticationTest() override { XsollaApis::Reset(); }

    // The cap keeps a login that never completes from hanging the run: 2000 frames of 0.125 s are
    // 250 s of game time. The caller still has to check that the task is done.
    void Run(Engine::Async<std::string>& task, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i)
            driver.Step();
    }

    Engine::Testing::FrameDriver driver{[] {
        Engine::Testing::FrameDriverOptions options;
        options.frameSeconds = 0.125;
        return options;
    }()};
    // Declared before the manager, which is built from it and so must be destroyed first.
    FakeWebShopBackendCalls backend;
    XsollaAuthenticationManager manager{backend};
};

TEST_F(AuthenticationTest, WithPurchasesOffTheBackendIsNotAsked) {
    auto task = manager.LoginUserAsync(false, {});
    // Checked without a single step: with purchases off the login is complete when the call
    // returns.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), "");
    EXPECT_EQ(backend.tokenCalls, 0);
}

TEST_F(AuthenticationTest, RuntimeExceptionsAreAskedAgainEveryFiveSecondsUntilATokenComes) {
    for (int i = 0; i < 3; ++i)
        backend.tokens.push_back(FakeWebShopBackendCalls::Error(Key::RUNTIME_EXCEPTION));
    backend.tokens.push_back(FakeWebShopBackendCalls::Token("the-jwt"));
    const double start = driver.realTime();
    auto task = manager.LoginUserAsync(true, {});
    Run(task);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), "the-jwt");
    EXPECT_EQ(backend.tokenCalls, 4);
    // Four calls have three waits between them: 3 × 5 s = 15 s, or 120 frames. The tolerance of 1
    // s leaves room for 8 frames either way.
    EXPECT_NEAR(driver.realTime() - start, 15.0, 1.0);
    EXPECT_EQ(XsollaApis::Jwt(), "the-jwt");
}

TEST_F(AuthenticationTest, OtherBackendErrorsEndTheLoginAtOnce) {
    XsollaApis::SetJwt("kept");
    backend.tokens.push_back(FakeWebShopBackendCalls::Error(Key::INVALID_SESSION_KEY));
    auto task = manager.LoginUserAsync(true, {});
    Run(task);
    ASSERT_TRUE(task.IsFaulted());
    // Reading the result of a faulted task throws its error, so FAIL is reached only if nothing is
    // thrown.
    try {
        task.Result();
        FAIL();
    } catch (const BackendServiceCallManager::BackendException& e) {
        EXPECT_EQ(e.ErrorType, Key::INVALID_SESSION_KEY);
    }
    EXPECT_EQ(backend.tokenCalls, 1);
    EXPECT_EQ(XsollaApis::Jwt(), "kept") << "a failure leaves the token as it was";
}

TEST_F(AuthenticationTest, OtherFailuresAreWrappedWithTheirCause) {
    backend.tokens.push_back(FakeWebShopBackendCalls::Fail(std::runtime_error("no token in the reply")));
    auto task = manager.LoginUserAsync(true, {});
    Run(task);
    try {
        task.Result();
        FAIL();
    } catch (const XsollaLoginError& e) {
        EXPECT_STREQ(e.what(), "#Xsolla# Failed to login the user.");
        ASSERT_TRUE(e.Cause);
        EXPECT_THROW(std::rethrow_exception(e.Cause), std::runtime_error);
    }
}

TEST_F(AuthenticationTest, TheCallersCancellationDuringTheWaitIsACancellation) {
    // More errors than the test can use up, so it is the cancellation that ends the login and not
    // an empty queue.
    for (int i = 0; i < 10; ++i)
        backend.tokens.push_back(FakeWebShopBackendCalls::Error(Key::RUNTIME_EXCEPTION));
    Engine::CancellationTokenSource source;
    auto task = manager.LoginUserAsync(true, source.Token());
    // 8 frames of 0.125 s are 1 s, well inside the first 5 s wait. That is why the backend has
    // been asked just once.
    driver.Step(8);
    source.Cancel();
    Run(task);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(backend.tokenCalls, 1);
}

}  // namespace

}  // namespace authentication_test
