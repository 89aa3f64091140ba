// The web shop's REST client against a scripted loopback shop: the paths and
// the bearer header, the payment-token body per platform, the SKU as one
// encoded path segment, and the failures: an HTTP error naming the path, a
// reply past the size cap, a reply cut short, an empty project, a cancellation.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/testing/DeviceReset.h"
#include "engine/testing/FrameDriver.h"
#include "support/WebTestDriving.h"
#include "webshop/XsollaApis.h"

namespace rest_client_test {

namespace {

using namespace Moorfield::Services::ExternalPayment;
using Extensions::PaymentRedirectSettings;
using Extensions::XsollaApis;

// Runs the REST client against an HTTP server on the loopback interface. One catch-all handler
// records each GET or POST and then calls the fixture's `answer`, which a test replaces to script
// its reply; the one-item list here is the default reply. `XsollaApis` keeps its address, project
// and token in static state, so the fixture resets it before and after each test. A test starts a
// call, steps frames until its task completes, then checks the result or the exception text
// together with the last recorded request.
constexpr const char* kList =
    R"({"has_more": false, "items": [{"item_id": 1001, "sku": "hc_pack_1", "name": "Pile", "is_free": false,
        "image_url": "u", "price": {"amount": "0.99", "amount_without_discount": "0.99", "currency": "USD"}}]})";

// Holds copies of the request's strings, because httplib's request object does not outlive the
// handler. `path` is filled from `req.target`, the undecoded request target, so `%2F` stays
// visible; httplib's own `path` would already be decoded.
struct Seen {
    std::string method, path, authorization, contentType, body;
};

class RestClientTest : public ::testing::Test {
protected:
    // Registers the handler before any request can be sent, then clears the static client state
    // before setting the loopback address and project that the expected paths are built on.
    RestClientTest() : driver(Testing::EighthSecondFrames()) {
        const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            // httplib runs handlers on its own threads, so `seen` is guarded. The lock is still
            // held while `answer` runs: a reply that waits on a gate also blocks Last() and
            // Requests() until the gate opens.
            std::lock_guard lock(mutex);
            seen.push_back({req.method, req.target, req.get_header_value("Authorization"),
                            req.get_header_value("Content-Type"), req.body});
            answer(req, res);
        };
        // httplib matches the pattern as a regular expression, so `.*` takes any path. A wrong
        // path therefore shows up in a comparison of `Last().path` rather than as a 404.
        server.server().Get(".*", handler);
        server.server().Post(".*", handler);
        XsollaApis::Reset();
        XsollaApis::SetShortStoreUrl(server.Url("/shop/"));
        XsollaApis::SetProjectID("moorfield");
    }
    // Undoes what a test left in process-wide state: the token or address in the client, and the
    // device platform that the payment body test changes.
    ~RestClientTest() override {
        XsollaApis::Reset();
        Engine::Testing::ResetDevice();
    }

    // Takes the task by reference and returns a reference to its result, so the caller keeps the
    // task in a named variable for as long as it uses the result. If the task failed, Result()
    // rethrows and ends the test.
    template <class T>
    T& Await(Engine::Async<T>& task) {
        EXPECT_TRUE(Testing::StepUntil(driver, server, [&] { return task.IsCompleted(); }));
        return task.Result();
    }
    // Turns a failed task into its message and a successful one into the marker "no failure", so
    // one string comparison covers both. It catches what the task holds; an exception thrown by
    // the call that creates the task would escape before this method is entered.
    template <class T>
    std::string FailureOf(Engine::Async<T> task) {
        Testing::StepUntil(driver, server, [&] { return task.IsCompleted(); });
        try {
            task.Result();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no failure";
    }
    // Returns a copy made under the lock, and an empty record when nothing has arrived, so a
    // missing request fails the comparison instead of calling back() on an empty vector.
    Seen Last() {
        std::lock_guard lock(mutex);
        return seen.empty() ? Seen{} : seen.back();
    }
    size_t Requests() {
        std::lock_guard lock(mutex);
        return seen.size();
    }

    Engine::Testing::FrameDriver driver;
    Testing::LoopbackServer server;
    std::mutex mutex;
    std::vector<Seen> seen;
    std::function<void(const httplib::Request&, httplib::Response&)> answer =
        [](const httplib::Request&, httplib::Response& res) { res.set_content(kList, "application/json"); };
};

// The request without a token has to come first: SetJwt changes static state, and later requests
// in the test carry the header.
TEST_F(RestClientTest, ListsGoToTheirPathsWithTheBearerOnlyWhenThereIsAToken) {
    auto items = XsollaApis::FetchAllVirtualItems({});
    const XsollaStoreItems& list = Await(items);
    ASSERT_TRUE(list.Items.has_value());
    EXPECT_EQ(list.Items->at(0).SKU, "hc_pack_1");
    EXPECT_EQ(Last().method, "GET");
    EXPECT_EQ(Last().path, "/shop/api/v2/project/moorfield/items/virtual_items");
    // httplib returns an empty string for a header that is not present, which is what this
    // comparison relies on.
    EXPECT_EQ(Last().authorization, "") << "no Authorization header without a token";

    XsollaApis::SetJwt("the.jwt");
    auto packages = XsollaApis::FetchVirtualCurrencyPackages({});
    Await(packages);
    EXPECT_EQ(Last().path, "/shop/api/v2/project/moorfield/items/virtual_currency/package");
    EXPECT_EQ(Last().authorization, "Bearer the.jwt");
}

TEST_F(RestClientTest, AnHttpErrorNamesThePathAndNotTheAddress) {
    answer = [](const httplib::Request&, httplib::Response& res) {
        res.status = 401;
        res.set_content(R"({"statusCode": 401})", "application/json");
    };
    const std::string failure = FailureOf(XsollaApis::FetchAllVirtualItems({}));
    // `rfind(text, 0)` can match at index 0 alone, so comparing it with 0 is a "starts with" test.
    // The rest of the message is left open.
    EXPECT_EQ(failure.rfind("#Xsolla# Error while trying to fetch /items/virtual_items. ", 0), 0u) << failure;
    EXPECT_EQ(failure.find("127.0.0.1"), std::string::npos) << failure;
}

// Four different bad replies go through the same list call. Each has to end as a failed task whose
// message starts with the client's own prefix, so that a raw parser or transport message does not
// reach the caller alone.
TEST_F(RestClientTest, RepliesThatAreNotWholeOrTooLargeOrUnreadableFail) {
    struct Case {
        const char* name;
        std::function<void(const httplib::Request&, httplib::Response&)> answer;
    };
    const Case cases[] = {
        {"past the cap",
         [](const httplib::Request&, httplib::Response& res) {
             // Ten bytes above the limit, and nothing but spaces, so the body is also no JSON
             // document.
             res.set_content(std::string(kMaxXsollaReplyBytes + 10, ' '), "application/json");
         }},
        {"cut short",
         [](const httplib::Request&, httplib::Response& res) {
             // Announces a length of 4096 bytes but delivers 30. The first call, at offset 0,
             // writes the opening of a list; the next call sees an offset above 0 and returns
             // false, which makes httplib drop the connection with the body incomplete.
             res.set_content_provider(4096, "application/json",
                                      [](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset > 0)
                                              return false;
                                          sink.write(R"({"has_more": false, "items": [)", 30);
                                          return true;
                                      });
         }},
        {"not JSON",
         [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); }},
        {"a wrong kind",
         [](const httplib::Request&, httplib::Response& res) {
             // This is valid JSON with the expected members, but `has_more` is a number. It checks
             // that the reader does not convert 1 to true.
             res.set_content(R"({"has_more": 1, "items": []})", "application/json");
         }},
    };
    for (const Case& c : cases) {
        // No request is in flight here, since the previous round waited for its task, so the reply
        // can be exchanged between rounds.
        answer = c.answer;
        const std::string failure = FailureOf(XsollaApis::FetchAllVirtualItems({}));
        EXPECT_NE(failure, "no failure") << c.name;
        EXPECT_EQ(failure.rfind("#Xsolla#", 0), 0u) << c.name << ": " << failure;
    }
}

// Both calls report the empty project through their tasks, and the request count of 0 shows that
// they stopped before reaching the network.
TEST_F(RestClientTest, NothingIsSentWithoutAProjectOrAnAddress) {
    XsollaApis::SetProjectID("");
    EXPECT_EQ(FailureOf(XsollaApis::FetchAllVirtualItems({})),
              "#Xsolla# Project ID is empty can't make any requests");
    EXPECT_EQ(FailureOf(XsollaApis::GetPaymentToken("hc_pack_1", false, {}, {})),
              "#Xsolla# Project ID is empty can't make any requests");
    EXPECT_EQ(Requests(), 0u);
    // The two ways to set the address refuse a scheme differently: the setter throws, while the
    // metadata path returns false and leaves the decision to its caller.
    EXPECT_THROW(XsollaApis::SetShortStoreUrl("file:///etc"), std::invalid_argument);
    EXPECT_FALSE(XsollaApis::ApplyServerMetadata(Engine::ParseJson(R"({"webShopUrl": "javascript:x"})")));
    EXPECT_TRUE(
        XsollaApis::ApplyServerMetadata(Engine::ParseJson(R"({"webShopUrl": "https://shop.example/ws/"})")));
    // The project was emptied at the start of the test, so it is set again before the base address
    // is read. The result joins the accepted address, `api/v2/project/` and the id.
    XsollaApis::SetProjectID("p");
    EXPECT_EQ(XsollaApis::BaseUrl(), "https://shop.example/ws/api/v2/project/p");
}

// The body is compared as text, so member order and the absence of spaces count as well as the
// values. Adding or reordering a member in the payload needs a change here.
TEST_F(RestClientTest, TheTokenBodyFollowsThePlatform) {
    answer = [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"token": "pay-token", "order_id": 7})", "application/json");
    };
    const PaymentRedirectSettings settings{"https://game.example/back", "BACK TO THE GAME", 3};
    auto android = XsollaApis::GetPaymentToken("hc_pack_1", false, settings, {});
    EXPECT_EQ(Await(android), "pay-token");
    EXPECT_EQ(Last().method, "POST");
    EXPECT_EQ(Last().path, "/shop/api/v2/project/moorfield/payment/item/hc_pack_1");
    EXPECT_EQ(Last().contentType, "application/json");
    EXPECT_EQ(
        Last().body,
        R"({"sandbox":false,"settings":{"return_url":"https://game.example/back","redirect_policy":)"
        R"({"redirect_conditions":"none","delay":3,"status_for_manual_redirection":"none",)"
        R"("redirect_button_caption":"BACK TO THE GAME"},"ui":{"desktop":{"header":{"close_button":false}},)"
        R"("mobile":{"header":{"close_button":false}}}}})");

    // Switches the platform for the rest of the test and builds the payload directly, without a
    // request. Both redirect conditions change from "none" to "successful_or_canceled", and the
    // close button turns on for mobile but stays off for desktop.
    Engine::Device::facts().platform = Engine::RuntimePlatform::IPhonePlayer;
    const Engine::Json ios = XsollaApis::GetPaymentTokenPayload(true, settings).ToJson();
    EXPECT_EQ(ios["sandbox"], true);
    EXPECT_EQ(ios["settings"]["redirect_policy"]["redirect_conditions"], "successful_or_canceled");
    EXPECT_EQ(ios["settings"]["redirect_policy"]["status_for_manual_redirection"], "successful_or_canceled");
    EXPECT_EQ(ios["settings"]["ui"]["desktop"]["header"]["close_button"], false);
    EXPECT_EQ(ios["settings"]["ui"]["mobile"]["header"]["close_button"], true);
}

// A missing token and an empty body read as an empty string, whereas a token that is present but
// null or a number is an error. Callers thus have to check for an empty token even when the call
// succeeded.
TEST_F(RestClientTest, TokenRepliesWithoutATokenGiveEmptyAndAWrongKindFails) {
    EXPECT_EQ(XsollaApis::ReadPaymentTokenReply(""), "");
    EXPECT_EQ(XsollaApis::ReadPaymentTokenReply("{}"), "");
    EXPECT_EQ(XsollaApis::ReadPaymentTokenReply(R"({"token": "t"})"), "t");
    EXPECT_THROW(XsollaApis::ReadPaymentTokenReply(R"({"token": 5})"), XsollaReplyError);
    EXPECT_THROW(XsollaApis::ReadPaymentTokenReply(R"({"token": null})"), XsollaReplyError);
    EXPECT_THROW(XsollaApis::ReadPaymentTokenReply(R"({"token": ")"), XsollaReplyError);
    // The JSON is well formed and the token is a string; its 20000 characters alone make the
    // reader refuse it.
    EXPECT_THROW(XsollaApis::ReadPaymentTokenReply(R"({"token": ")" + std::string(20000, 'a') + "\"}"),
                 XsollaReplyError);
    answer = [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    };
    auto empty = XsollaApis::GetPaymentToken("hc_pack_1", false, {}, {});
    EXPECT_EQ(Await(empty), "");
    answer = [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content(R"({"errorMessage": "no such item"})", "application/json");
    };
    const std::string failure = FailureOf(XsollaApis::GetPaymentToken("nope", false, {}, {}));
    EXPECT_EQ(failure.rfind("#Xsolla# Error while trying to get the payment token. ", 0), 0u) << failure;
}

// Slashes and question marks are encoded so that a SKU cannot add path segments or start a query:
// `a/../b?x` becomes `a%2F..%2Fb%3Fx`, in which the dots no longer stand between slashes.
TEST_F(RestClientTest, TheSkuIsOneEncodedPathSegment) {
    EXPECT_EQ(XsollaApis::EncodePathSegment("hc_promo50"), "hc_promo50");
    EXPECT_EQ(XsollaApis::EncodePathSegment("a/../b?x"), "a%2F..%2Fb%3Fx");
    // Encoding works byte by byte with upper-case hex digits, so the two UTF-8 bytes of one
    // accented letter become `%C3%A9`.
    EXPECT_EQ(XsollaApis::EncodePathSegment("sp ace#\xc3\xa9"), "sp%20ace%23%C3%A9");
    // Dots are left as they are by the encoding, so "." and ".." would still act as path steps,
    // and an empty SKU would leave no segment at all. These are refused instead of encoded.
    for (const char* bad : {"", ".", ".."})
        EXPECT_THROW(XsollaApis::EncodePathSegment(bad), std::invalid_argument) << bad;
    EXPECT_EQ(XsollaApis::GetURL("a/../b?x"),
              server.Url("/shop/api/v2/project/moorfield/payment/item/a%2F..%2Fb%3Fx"));
    answer = [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"token": "t"})", "application/json");
    };
    auto bought = XsollaApis::GetPaymentToken("a/../b?x", false, {}, {});
    Await(bought);
    // Checks the target as the server received it, which shows that the HTTP layer neither decoded
    // nor normalised the segment on the way.
    EXPECT_EQ(Last().path, "/shop/api/v2/project/moorfield/payment/item/a%2F..%2Fb%3Fx");
    EXPECT_NE(FailureOf(XsollaApis::GetPaymentToken("..", false, {}, {})), "no failure");
}

// The reply is held at a gate so that the cancellation falls while the request is still
// unanswered.
TEST_F(RestClientTest, ACancelledTokenEndsTheCallAsCancelled) {
    auto gate = server.NewGate();
    answer = [gate](const httplib::Request&, httplib::Response& res) {
        gate->Wait();
        res.set_content(kList, "application/json");
    };
    Engine::CancellationTokenSource source;
    auto items = XsollaApis::FetchAllVirtualItems(source.Token());
    Testing::StepSettled(driver, server, 2);
    source.Cancel();
    Testing::StepSettled(driver, server, 2);
    // Opened before the first ASSERT, since an early return would leave the handler waiting. No
    // frame is stepped after this, so the completion checked next comes from the cancellation and
    // not from the reply.
    gate->Open();
    ASSERT_TRUE(items.IsCompleted());
    EXPECT_TRUE(items.IsCanceled());

    Engine::CancellationTokenSource cancelled;
    cancelled.Cancel();
    // With a token that is already cancelled the task is cancelled on return, without a single
    // frame.
    auto never = XsollaApis::FetchAllVirtualItems(cancelled.Token());
    EXPECT_TRUE(never.IsCanceled());
}

}  // namespace

}  // namespace rest_client_test
