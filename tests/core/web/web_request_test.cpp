/*
 * Exercises the engine's web requests end to end against small HTTP servers on the loopback
 * address, and checks form encoding by itself. A typical test gives a server a route, builds and
 * sends a request, then steps frames through Complete until the request reports itself done. The
 * bytes move on a separate transfer thread while completion is published by a frame, or at once by
 * an abort, so several tests wait without stepping to look at the state in between. Route handlers
 * run on server threads, and what they record is read once the request has completed. Gates and
 * partial-reply servers hold or cut a reply at a chosen point, so that aborts, quits, time-outs
 * and process exit meet a request still in flight.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/BoundedDownloadHandler.h"
#include "engine/Component.h"
#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/WebRequest.h"
#include "engine/WebTransfer.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/WebTransfers.h"
#include "support/LoopbackServer.h"
#include "support/PartialReplyServer.h"
#include "support/WebTestDriving.h"

namespace web_request_test {

using Engine::WebForm;
using Engine::WebRequest;
using Engine::Testing::FrameDriver;
using Testing::LoopbackServer;
using Testing::StepUntil;

namespace {

// An empty component, needed because a routine is started on a component attached to a node.
struct Host : Engine::Component {};

// Gives each test its own server and frame driver. Results reach a request when the driver steps,
// so a test that sends and then looks without stepping sees the state from before publication.
class WebRequestTest : public ::testing::Test {
protected:
    // Steps frames until the request is done and returns what StepUntil reports. Tests assert on
    // it, because the checks that follow read fields that are filled in at completion.
    bool Complete(const std::shared_ptr<WebRequest>& request) {
        return StepUntil(driver, server, [&] { return request->isDone(); });
    }
    // A route whose reply ("late") waits until the test opens the gate.
    std::shared_ptr<LoopbackServer::Gate> HoldRoute(const std::string& path) {
        // The route's handler takes its own shared copy of the gate, so the gate outlives this
        // call for as long as the route does. The wait blocks a server thread, which leaves the
        // test free to step frames meanwhile.
        auto gate = server.NewGate();
        server.server().Get(path, [gate](const httplib::Request&, httplib::Response& res) {
            gate->Wait();
            res.set_content("late", "text/plain");
        });
        return gate;
    }

    // Members are destroyed in reverse order, so the driver goes first and the server is still
    // there while it does.
    LoopbackServer server;
    FrameDriver driver;
};

TEST_F(WebRequestTest, GetReadsStatusBodyAndHeaders) {
    std::string seenHeader;
    server.server().Get("/hello", [&](const httplib::Request& req, httplib::Response& res) {
        seenHeader = req.get_header_value("X-Game");
        res.set_header("X-Reply", "yes");
        res.set_content("hello there", "text/plain");
    });
    auto request = WebRequest::Get(server.Url("/hello"));
    request->SetRequestHeader("X-Game", "moorfield");
    request->SendWebRequest();

    ASSERT_TRUE(Complete(request));
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_FALSE(request->isNetworkError());
    EXPECT_FALSE(request->isHttpError());
    EXPECT_FALSE(request->error().has_value());
    EXPECT_EQ(request->downloadHandler()->text(), "hello there");
    // "hello there" is 5 + 1 + 5 = 11 bytes; the count covers the body without the headers.
    EXPECT_EQ(request->downloadedBytes(), 11u);
    // The handler set "X-Reply" and the lookup asks for "x-reply": header names match whatever
    // their case. A header that did not come back gives no value, rather than an empty string.
    EXPECT_EQ(request->GetResponseHeader("x-reply"), "yes");
    EXPECT_EQ(request->GetResponseHeaders().at("Content-Type"), "text/plain");
    EXPECT_FALSE(request->GetResponseHeader("X-Missing").has_value());
    EXPECT_EQ(seenHeader, "moorfield");
}

TEST_F(WebRequestTest, CompletionIsPublishedAtTheStartOfAFrame) {
    server.server().Get("/quick", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
    auto request = WebRequest::Get(server.Url("/quick"));
    request->SendWebRequest();
    // Waits for the transfer itself without stepping the driver, which separates the end of the
    // network work from its publication. Using Complete here would run frames and hide the
    // difference.
    Testing::SettleTransfers(server);
    EXPECT_EQ(Engine::Testing::UnfinishedWebTransfers(), 0u);
    EXPECT_FALSE(request->isDone()) << "the transfer is over, but no frame has run yet";
    // -1 is what an unpublished request reads, as opposed to the 0 of a refused connection. The
    // single step below turns it into 200.
    EXPECT_EQ(request->responseCode(), -1);
    driver.Step();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->responseCode(), 200);
}

TEST_F(WebRequestTest, PostSendsTheFormEncoded) {
    std::string body;
    std::string type;
    server.server().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        type = req.get_header_value("Content-Type");
        res.set_content("posted", "text/plain");
    });
    WebForm form;
    // The values hold characters that mean something in an encoded form. "a/b c" becomes
    // "a%2fb+c", since a space is written as a plus; the real pluses and equals sign of "1+1=2"
    // must then be escaped, giving "1%2b1%3d2". Fields are joined by "&" in the order they were
    // added.
    form.AddField("name", "a/b c");
    form.AddField("sum", "1+1=2");
    auto request = WebRequest::Post(server.Url("/form"), form);
    request->SendWebRequest();

    ASSERT_TRUE(Complete(request));
    EXPECT_EQ(body, "name=a%2fb+c&sum=1%2b1%3d2");
    EXPECT_EQ(type, "application/x-www-form-urlencoded");
    EXPECT_EQ(request->downloadHandler()->text(), "posted");
}

// Whoever names the body's type (the form, the upload handler, the caller's
// header in any case), the server sees that one type, once.
TEST_F(WebRequestTest, ABodyGoesWithItsOneContentType) {
    std::vector<std::string> seen;
    std::mutex seenMutex;
    // Records the number of Content-Type headers as well as the value, because reading the value
    // alone would not show a duplicate. The first case should give "POST 1
    // application/x-www-form-urlencoded [a=1]"; a type sent twice would turn the 1 into a 2.
    const auto record = [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(seenMutex);
        seen.push_back(req.method + " " + std::to_string(req.get_header_value_count("Content-Type")) + " " +
                       req.get_header_value("Content-Type") + " [" + req.body + "]");
        res.set_content("ok", "text/plain");
    };
    server.server().Post("/body", record);
    server.server().Put("/body", record);
    const std::string form = "application/x-www-form-urlencoded";
    const auto raw = [](std::string method, std::string type, std::string header) {
        return std::make_tuple(std::move(method), std::move(type), std::move(header));
    };
    // Each case is a method, the upload handler's type and the name of a header set by the caller.
    // Where the handler's type is empty the caller's header supplies the form type, once in lower
    // case and once in the usual spelling.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        raw("POST", form, ""), raw("POST", "application/json", ""), raw("POST", "", "content-type"),
        raw("PUT", form, ""), raw("PUT", "", "Content-Type")};
    std::vector<std::string> expected;
    for (const auto& [method, type, header] : cases) {
        auto request = WebRequest::Create(server.Url("/body"), method);
        auto upload = std::make_shared<Engine::UploadHandlerRaw>(std::vector<uint8_t>{'a', '=', '1'});
        upload->contentType = type;
        request->SetUploadHandler(upload);
        if (!header.empty())
            request->SetRequestHeader(header, form);
        request->SendWebRequest();
        ASSERT_TRUE(Complete(request)) << method << " " << type;
        // An empty handler type means that the caller's header named the form type, so that is the
        // type expected. The list grows in sending order, and each request completes before the
        // next is sent, so the two lists can be compared directly.
        expected.push_back(method + " 1 " + (type.empty() ? form : type) + " [a=1]");
    }
    std::lock_guard lock(seenMutex);
    EXPECT_EQ(seen, expected);
}

TEST_F(WebRequestTest, PostSendsMultipartSections) {
    std::string file;
    std::string field;
    std::string fileName;
    server.server().Post("/upload", [&](const httplib::Request& req, httplib::Response& res) {
        file = req.get_file_value("blob").content;
        fileName = req.get_file_value("blob").filename;
        field = req.get_file_value("note").content;
        // A 204 reply has no body, so the request must also complete when nothing is there to
        // download.
        res.status = 204;
    });
    WebForm form;
    form.AddField("note", "hi");
    // The binary field is what turns the form into multipart. Its bytes include 0 and 255, which
    // would show up any handling of the file as terminated text.
    form.AddBinaryData("blob", {0, 1, 2, 255}, "save.bin", "application/octet-stream");
    auto request = WebRequest::Post(server.Url("/upload"), form);
    request->SendWebRequest();

    ASSERT_TRUE(Complete(request));
    EXPECT_EQ(request->responseCode(), 204);
    // The explicit length of 4 is needed: built from the bare literal, the string would end at its
    // leading zero byte and be empty.
    EXPECT_EQ(file, std::string("\0\1\2\xff", 4));
    EXPECT_EQ(fileName, "save.bin");
    EXPECT_EQ(field, "hi");
}

TEST_F(WebRequestTest, PutSendsRawBytes) {
    std::string body;
    server.server().Put("/put", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        res.set_content("stored", "text/plain");
    });
    auto request = WebRequest::Put(server.Url("/put"), {'r', 'a', 'w'});
    request->SendWebRequest();
    ASSERT_TRUE(Complete(request));
    EXPECT_EQ(body, "raw");
    EXPECT_EQ(request->responseCode(), 200);
}

// A reply with an error status is still a whole reply. It sets the HTTP error and not the network
// error, the error text is the status line, and the body stays readable.
TEST_F(WebRequestTest, ErrorStatusIsAnHttpErrorWithItsBody) {
    server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    auto request = WebRequest::Get(server.Url("/missing"));
    request->SendWebRequest();
    ASSERT_TRUE(Complete(request));
    EXPECT_TRUE(request->isHttpError());
    EXPECT_FALSE(request->isNetworkError());
    EXPECT_EQ(request->responseCode(), 404);
    EXPECT_EQ(request->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(request->downloadHandler()->text(), "no such page");
}

TEST_F(WebRequestTest, RefusedConnectionIsANetworkError) {
    int closedPort = 0;
    {
        // Borrows a port by starting a server and letting it go at the end of the block. Nothing
        // should then be listening on that port, so the connection is refused.
        LoopbackServer gone;
        closedPort = gone.port();
    }
    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/x");
    request->SendWebRequest();
    ASSERT_TRUE(Complete(request));
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_FALSE(request->isHttpError());
    // No status line ever arrived, so the finished request reads 0. That differs from the -1 it
    // reads before completion.
    EXPECT_EQ(request->responseCode(), 0);
    ASSERT_TRUE(request->error().has_value());
    EXPECT_FALSE(request->error()->empty());
}

TEST_F(WebRequestTest, HeadReadsHeadersWithoutABody) {
    // httplib answers HEAD through the GET route, so the handler still makes its 1234 bytes. The
    // length is reported in the header while the body is not sent, hence 1234 there and 0
    // downloaded bytes.
    server.server().Get("/file", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1234, 'x'), "application/octet-stream");
    });
    auto request = WebRequest::Head(server.Url("/file"));
    request->SendWebRequest();
    ASSERT_TRUE(Complete(request));
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->GetResponseHeader("Content-Length"), "1234");
    EXPECT_EQ(request->downloadedBytes(), 0u);
}

// The transfer thread hands a finished transfer's connection handle to the
// next one: nothing of a request (its method, body, headers) may reach the
// requests after it.
TEST_F(WebRequestTest, EachRequestCarriesOnlyItsOwnSettings) {
    std::vector<std::string> seen;
    std::mutex seenMutex;
    const auto record = [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(seenMutex);
        // Writes method, path, body in brackets and the X-Game value, so a setting left over from
        // an earlier request changes the line. "PUT /put [raw] " ends in a space because that
        // request set no X-Game.
        seen.push_back(req.method + " " + req.path + " [" + req.body + "] " + req.get_header_value("X-Game"));
        res.set_content("body of " + req.path, "text/plain");
    };
    server.server().Get("/file", record);
    server.server().Post("/form", record);
    server.server().Put("/put", record);
    server.server().Delete("/gone", record);

    // The order matters: each kind of request is followed by one that would show its leftovers.
    // HEAD sets a header and takes no body, PUT then sends a body, DELETE must go without it, and
    // GET must again receive a body. Waiting for each to complete lets its handle be passed on.
    auto head = WebRequest::Head(server.Url("/file"));
    head->SetRequestHeader("X-Game", "head");
    head->SendWebRequest();
    ASSERT_TRUE(Complete(head));
    auto put = WebRequest::Put(server.Url("/put"), {'r', 'a', 'w'});
    put->SendWebRequest();
    ASSERT_TRUE(Complete(put));
    auto gone = WebRequest::Create(server.Url("/gone"), "DELETE");
    gone->SendWebRequest();
    ASSERT_TRUE(Complete(gone));
    auto get = WebRequest::Get(server.Url("/file"));
    get->SendWebRequest();
    ASSERT_TRUE(Complete(get));
    WebForm form;
    form.AddField("a", "1");
    auto post = WebRequest::Post(server.Url("/form"), form);
    post->SendWebRequest();
    ASSERT_TRUE(Complete(post));

    EXPECT_EQ(get->downloadHandler()->text(), "body of /file");
    EXPECT_EQ(post->downloadHandler()->text(), "body of /form");
    std::lock_guard lock(seenMutex);
    EXPECT_EQ(seen, (std::vector<std::string>{"HEAD /file [] head", "PUT /put [raw] ", "DELETE /gone [] ",
                                              "GET /file [] ", "POST /form [a=1] "}));
}

TEST_F(WebRequestTest, AbortEndsAHeldRequestAtOnce) {
    const auto gate = HoldRoute("/held");
    auto request = WebRequest::Get(server.Url("/held"));
    request->SendWebRequest();
    // Three frames go by with the gate shut, which shows that the request is really waiting before
    // it is aborted.
    Testing::StepSettled(driver, server, 3);
    ASSERT_FALSE(request->isDone());

    request->Abort();
    // No frame is stepped between the abort and this check: an abort completes the request within
    // the call instead of waiting for publication.
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->error(), "Request aborted");
    // Lets the held handler answer now, and the frames after it give that reply a chance to arrive
    // at the request already aborted.
    gate->Open();
    Testing::StepSettled(driver, server, 3);
    EXPECT_EQ(request->error(), "Request aborted") << "a late reply does not overwrite the abort";
}

namespace {

using BoundedBuffer = Engine::BoundedDownloadHandler;

}  // namespace

// A reply cut short is a network error that says why, and what did arrive is
// not kept as a body.
TEST_F(WebRequestTest, AReplyCutShortIsANetworkErrorNamingItsCauseWithNoBody) {
    // One way for a reply to fail. The server sends bodyStart after promising a length of promised
    // bytes; the error must begin with errorStart and contain detail somewhere.
    struct Case {
        const char* name;
        std::string bodyStart;
        size_t promised;
        size_t handlerLimit;  // 0: the ordinary buffer
        const char* errorStart;
        const char* detail;
    };
    // The body start is 14 characters long, so the first case must report 14 of 1000 bytes and the
    // second, with nothing sent, 0 of 1000. In the third the server keeps its promise of 64 bytes,
    // and it is the handler's limit of 16 that ends the transfer.
    const Case cases[] = {
        {"closed mid-body", R"({"success": 1})", 1000, 0, Engine::kConnectionClosedError,
         "(14 of 1000 bytes of the reply received)"},
        {"closed after the headers", "", 1000, 0, Engine::kConnectionClosedError,
         "(0 of 1000 bytes of the reply received)"},
        {"more than the handler holds", std::string(64, 'x'), 64, 16, Engine::kReplyTooLargeError, "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::PartialReplyServer partial(c.bodyStart, c.promised,
                                            Testing::PartialReplyServer::Then::Close);
        auto request = WebRequest::Get(partial.Url("/reply"));
        if (c.handlerLimit > 0)
            request->SetDownloadHandler(std::make_shared<BoundedBuffer>(c.handlerLimit));
        request->SendWebRequest();
        ASSERT_TRUE(Complete(request));
        EXPECT_TRUE(request->isNetworkError());
        ASSERT_TRUE(request->error().has_value());
        // rfind with position 0 can match only at the very start, so this is a test for a prefix;
        // a result of 0 means that the text begins with errorStart.
        EXPECT_EQ(request->error()->rfind(c.errorStart, 0), 0u) << *request->error();
        EXPECT_NE(request->error()->find(c.detail), std::string::npos) << *request->error();
        EXPECT_EQ(request->downloadHandler()->text(), "");
    }
}

TEST_F(WebRequestTest, AnAbortDropsWhatArrivedAndWhateverFollows) {
    Testing::PartialReplyServer partial(R"({"success": 1})", 1000, Testing::PartialReplyServer::Then::Stall);
    auto request = WebRequest::Get(partial.Url("/reply"));
    request->SendWebRequest();
    // Bounds the wait below at five seconds, so if the bytes do not come the assertion after it
    // fails instead of the test hanging. No frame runs in the loop: the handler's text grows while
    // the transfer is still going.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The count moves as a piece arrives, a moment before the handler holds it:
    // wait for what the handler holds.
    while (request->downloadHandler()->text().size() < 14 && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    ASSERT_EQ(request->downloadHandler()->text(), R"({"success": 1})");
    // The caller supplies the whole error text and it is kept as given. The abort also empties the
    // handler, which held 14 bytes a moment before.
    request->AbortWithError(std::string(Engine::kTimedOutError) + " after 3 s");
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->error(), std::string(Engine::kTimedOutError) + " after 3 s");
    EXPECT_EQ(request->downloadHandler()->text(), "");
    // Lets the stalled server go on, then runs a frame, to show that neither brings back a body or
    // adds to it.
    partial.Release();
    driver.Step();
    EXPECT_EQ(request->downloadHandler()->text(), "");
}

TEST_F(WebRequestTest, DownloadedBytesMoveWhileTheBodyArrives) {
    auto gate = server.NewGate();
    server.server().Get("/stream", [&](const httplib::Request&, httplib::Response& res) {
        // httplib calls the provider again and again until done is called. The first call has
        // offset 0 and sends "first-", 6 bytes; the next has offset 6, waits at the gate and sends
        // the rest. The test can thus look at the request with exactly half of the body delivered.
        res.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
            if (offset == 0) {
                sink.write("first-", 6);
                return true;
            }
            gate->Wait();
            sink.write("second", 6);
            sink.done();
            return true;
        });
    });
    auto request = WebRequest::Get(server.Url("/stream"));
    request->SendWebRequest();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Steps no frame while waiting, because the byte count moves as data arrives and does not
    // depend on publication. The step after the loop then shows that a frame leaves an unfinished
    // request unfinished.
    while (request->downloadedBytes() < 6 && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    driver.Step();
    EXPECT_EQ(request->downloadedBytes(), 6u);
    EXPECT_FALSE(request->isDone());

    gate->Open();
    ASSERT_TRUE(Complete(request));
    EXPECT_EQ(request->downloadHandler()->text(), "first-second");
}

TEST_F(WebRequestTest, ARoutineWaitsForTheOperation) {
    server.server().Get(
        "/r", [](const httplib::Request&, httplib::Response& res) { res.set_content("r", "text/plain"); });
    auto* host = Engine::Node::Create("host")->AddComponent<Host>();
    auto request = WebRequest::Get(server.Url("/r"));
    // Starts at a value that no request here reports. If the routine did not resume it would stay
    // -2, and if it resumed before completion it would read -1.
    int64_t seenCode = -2;
    // The request and the result are passed as parameters, not captured, so they live in the
    // coroutine's own frame. The shared pointer keeps the request alive across the yield; the code
    // is a reference, so seenCode must outlive the routine.
    auto body = [](std::shared_ptr<WebRequest> r, int64_t& code) -> Engine::Routine {
        co_yield r->SendWebRequest();
        code = r->responseCode();
    };
    const auto handle = host->StartRoutine(body(request, seenCode));
    ASSERT_TRUE(StepUntil(driver, server, [&] { return handle.IsDone(); }));
    EXPECT_EQ(seenCode, 200);
}

TEST_F(WebRequestTest, SettingsAreFixedOnceSent) {
    server.server().Get(
        "/s", [](const httplib::Request&, httplib::Response& res) { res.set_content("s", "text/plain"); });
    auto request = WebRequest::Get(server.Url("/s"));
    request->SendWebRequest();
    // Once sent, a request refuses a new URL, a new header and a second send by throwing. The
    // refused calls do not disturb the transfer, which still completes.
    EXPECT_THROW(request->SetUrl("http://elsewhere/"), std::logic_error);
    EXPECT_THROW(request->SetRequestHeader("A", "b"), std::logic_error);
    EXPECT_THROW(request->SendWebRequest(), std::logic_error);
    ASSERT_TRUE(Complete(request));
}

TEST_F(WebRequestTest, QuitCancelsRequestsInFlight) {
    const auto gate = HoldRoute("/held");
    auto request = WebRequest::Get(server.Url("/held"));
    request->SendWebRequest();
    Testing::StepSettled(driver, server, 2);
    driver.Quit();
    // Quitting disposes of the request without completing it, so isDone stays false and code
    // waiting on it alone would go on waiting.
    EXPECT_TRUE(request->isDisposed());
    EXPECT_FALSE(request->isDone());
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The transfer winds down on another thread, so the count is polled up to a limit. The gate is
    // still shut here: the transfer has to end by cancellation and not because the reply came.
    // Opening it afterwards releases the server's handler.
    while (Engine::Testing::UnfinishedWebTransfers() > 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    EXPECT_EQ(Engine::Testing::UnfinishedWebTransfers(), 0u);
    gate->Open();
}

TEST_F(WebRequestTest, HeaderTextCannotStartAnotherHeader) {
    // The handler overwrites this with the header's value, or with an empty string if there is
    // none. Finding it empty at the end therefore also proves that the handler ran.
    std::string injected = "none";
    server.server().Get("/h", [&](const httplib::Request& req, httplib::Response& res) {
        injected = req.get_header_value("X-Injected");
        res.set_content("ok", "text/plain");
    });
    auto request = WebRequest::Get(server.Url("/h"));
    // A carriage return and a line feed are refused together and singly. The two calls after the
    // loop cover the name, which may hold neither a line break nor a colon.
    for (const char* value : {"a\r\nX-Injected: 1", "a\nX-Injected: 1", "a\rX-Injected: 1"}) {
        SCOPED_TRACE(value);
        EXPECT_THROW(request->SetRequestHeader("X-Game", value), std::invalid_argument);
    }
    EXPECT_THROW(request->SetRequestHeader("X-Injected: 1\r\nX-Game", "a"), std::invalid_argument);
    EXPECT_THROW(request->SetRequestHeader("X-Game:", "a"), std::invalid_argument);
    // The refused calls leave the request usable, and ordinary punctuation such as a semicolon is
    // accepted in a value.
    request->SetRequestHeader("X-Game", "plain; value");
    request->SendWebRequest();
    ASSERT_TRUE(Complete(request));
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(injected, "");
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAreFetched) {
    const std::string path = Engine::Testing::MakeTempFolder() + "/secret.txt";
    // The file really exists and has content, so a request that did read it would have "secret" as
    // its body and fail the check for an empty one.
    Engine::Files::WriteAtomic(path, "secret");
    for (const std::string& url :
         {"file://" + path, std::string("ftp://127.0.0.1:1/x"), std::string("gopher://127.0.0.1/")}) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        request->SendWebRequest();
        ASSERT_TRUE(Complete(request));
        EXPECT_TRUE(request->isNetworkError());
        EXPECT_EQ(request->downloadHandler()->text(), "");
    }
    // A redirect to another scheme is refused as well.
    server.server().Get("/to-file", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file://" + path);
    });
    auto redirected = WebRequest::Get(server.Url("/to-file"));
    redirected->SendWebRequest();
    ASSERT_TRUE(Complete(redirected));
    EXPECT_TRUE(redirected->isNetworkError());
    EXPECT_EQ(redirected->downloadHandler()->text(), "");
    // The file sits directly in the temporary folder made for this test, so removing its parent
    // clears both.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

// Requests one after another to one server share one kept-alive connection,
// and each still reads its own reply. (The fixture's server closes each
// connection after its reply; this one keeps them.)
TEST_F(WebRequestTest, RequestsInTurnShareOneConnection) {
    // The destructor stops the server before joining, since the thread returns from listening only
    // after the stop. Having this in a destructor also covers an assertion that leaves the test
    // early, where destroying a joinable thread would end the process.
    struct KeepingServer {
        httplib::Server server;
        std::thread thread;
        ~KeepingServer() {
            server.stop();
            if (thread.joinable())
                thread.join();
        }
    } keeping;
    std::mutex mutex;
    std::set<int> clientPorts;
    // Well above the 20 requests sent below, so the server does not close the connection for
    // having served too many.
    keeping.server.set_keep_alive_max_count(100);
    // The server's stop waits for an idle kept connection's read to time out.
    keeping.server.set_keep_alive_timeout(1);
    keeping.server.Get("/turn", [&](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(mutex);
            // A new connection would normally come from another client port, so the number of
            // distinct ports stands for the number of connections. The lock is needed because
            // handlers run on the server's threads.
            clientPorts.insert(req.remote_port);
        }
        res.set_content("turn " + req.get_param_value("n"), "text/plain");
    });
    // Binding comes before the thread starts, so the port is known here; the loop below then waits
    // until the server is accepting.
    const int port = keeping.server.bind_to_any_port("127.0.0.1");
    keeping.thread = std::thread([&] { keeping.server.listen_after_bind(); });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!keeping.server.is_running() && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    // The number goes out in the query and comes back in the body, so a reply handed to the wrong
    // request on the shared connection would show as a mismatch.
    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE(n);
        auto request =
            WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/turn?n=" + std::to_string(n));
        request->timeout = 5;  // a connection left unwatched fails as timed out, not never
        request->SendWebRequest();
        ASSERT_TRUE(Complete(request));
        EXPECT_FALSE(request->isNetworkError()) << request->error().value_or("");
        EXPECT_EQ(request->downloadHandler()->text(), "turn " + std::to_string(n));
    }
    std::lock_guard lock(mutex);
    EXPECT_EQ(clientPorts.size(), 1u);
}

// A reply to a request sent on a kept connection is the sender's frames' to
// read; one that no frame reads (the thread busy elsewhere), whether it came
// at once or after the frames' turn, still finishes, on the transfer thread.
TEST_F(WebRequestTest, AReplyNoFrameReadsIsFinishedByTheTransferThread) {
    httplib::Server keeping;
    keeping.set_keep_alive_max_count(100);
    keeping.set_keep_alive_timeout(1);
    keeping.Get("/reply", [](const httplib::Request& req, httplib::Response& res) {
        // Holds the reply back by the number of milliseconds asked for in the query, so one route
        // serves both the immediate and the late case.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.get_param_value("after"))));
        res.set_content("reply " + req.get_param_value("after"), "text/plain");
    });
    const int port = keeping.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { keeping.listen_after_bind(); });
    const auto url = [port](int after) {
        return "http://127.0.0.1:" + std::to_string(port) + "/reply?after=" + std::to_string(after);
    };
    // The first request makes the connection the next ones are sent on.
    auto first = WebRequest::Get(url(0));
    first->timeout = 5;
    first->SendWebRequest();
    ASSERT_TRUE(Complete(first));
    for (const int after : {0, 150}) {
        SCOPED_TRACE(after);
        auto request = WebRequest::Get(url(after));
        request->timeout = 5;
        request->SendWebRequest();
        // No frame and no test wait that reads for the frames: only the transfer thread.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        // Polls the transfer thread's own count, because Complete would step frames that could
        // read the reply themselves. The limit of 4 seconds is shorter than the request's time-out
        // of 5, so a transfer ended merely by timing out would still be counted as unfinished
        // below.
        while (Engine::WebTransferThread::Instance().UnfinishedCount() > 0 &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(Engine::WebTransferThread::Instance().UnfinishedCount(), 0u);
        // The transfer is already over at this point; the frames run here just publish it.
        ASSERT_TRUE(Complete(request));
        EXPECT_FALSE(request->isNetworkError()) << request->error().value_or("");
        EXPECT_EQ(request->downloadHandler()->text(), "reply " + std::to_string(after));
    }
    // Stopping makes the listening call return, which the join depends on.
    keeping.stop();
    serving.join();
}

// The transfer's own time-out ends a reply that stalls, though nothing moves on
// its socket: the transfer thread wakes for libcurl's timer. (Missed, the
// request would wait until the server let go, 20 s on.)
TEST_F(WebRequestTest, TheTransferTimeOutEndsAStalledReply) {
    Testing::PartialReplyServer stalling(R"({"success": 1})", 1000, Testing::PartialReplyServer::Then::Stall);
    auto request = WebRequest::Get(stalling.Url("/stall"));
    request->timeout = 1;
    const auto start = std::chrono::steady_clock::now();
    request->SendWebRequest();
    ASSERT_TRUE(Complete(request));
    // Ten seconds leaves ample room for a time-out of 1 on a slow machine, yet stays below the
    // point at which the server itself would let go.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->error().value_or("").rfind(Engine::kTimedOutError, 0), 0u) << *request->error();
    EXPECT_EQ(request->downloadHandler()->text(), "");
}

// A server that closes each connection after its reply, without saying so:
// the closed connection is seen while it waits for the next request and is not
// used again, so every request is answered on a new one.
TEST_F(WebRequestTest, AConnectionTheServerClosedWhileIdleIsNotReused) {
    // The promised length equals the 14 bytes sent, so each reply is whole and the close after it
    // is not an error. With a longer promise the same close would count as a reply cut short.
    Testing::PartialReplyServer closing(R"({"success": 1})", 14, Testing::PartialReplyServer::Then::Close);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        auto request = WebRequest::Get(closing.Url("/again"));
        request->timeout = 5;
        request->SendWebRequest();
        ASSERT_TRUE(Complete(request));
        EXPECT_FALSE(request->isNetworkError()) << request->error().value_or("");
        EXPECT_EQ(request->downloadHandler()->text(), R"({"success": 1})");
        // Time for the close to reach the idle connection before the next request.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One request reached the server for each of the four turns.
    EXPECT_EQ(closing.requests(), 4);
}

// A request kept in a static made before the transfer thread is destroyed
// after it at exit; the process must still end (it once waited for ever on the
// thread's dead mutex).
TEST(WebRequestShutdownTest, TheProcessExitsWithAStaticRequestInFlight) {
    // In this style the child runs the test program afresh instead of continuing from a fork, so
    // it does not inherit a process whose other threads have vanished.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exiting child's data folder is made under it, and goes with it.
    const Engine::Testing::TemporaryFolderScope temporary;
    // The gate is never opened, so the request is still in flight when std::exit runs the static
    // destructors. The server and driver are allocated and left alone, which keeps their own
    // teardown from ending the request first. An exit code of 0 is required, so a death by SIGALRM
    // fails the test.
    EXPECT_EXIT(
        {
            ::alarm(30);  // a hang ends as SIGALRM rather than as a stuck test run
            static std::shared_ptr<WebRequest> probe;
            auto* server = new LoopbackServer();
            auto gate = server->NewGate();
            server->server().Get("/held", [gate](const httplib::Request&, httplib::Response& res) {
                gate->Wait();
                res.set_content("late", "text/plain");
            });
            auto* driver = new FrameDriver();
            probe = WebRequest::Get(server->Url("/held"));
            probe->SendWebRequest();
            Testing::StepSettled(*driver, *server, 2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(WebFormTest, EscapesWithLowerCaseHexAndSpacesAsPlus) {
    EXPECT_EQ(WebForm::Escape("Az09-_.*"), "Az09-_.*");
    EXPECT_EQ(WebForm::Escape("a b"), "a+b");
    // Escaping works byte by byte: the three UTF-8 bytes of one character become three escapes.
    // The tilde is escaped too, although "-", "_", "." and "*" are left as they are.
    EXPECT_EQ(WebForm::Escape("\xe2\x82\xac/~"), "%e2%82%ac%2f%7e");
    WebForm form;
    form.AddField("k", "v");
    // A form with nothing but text fields stays URL-encoded; adding binary data is what makes it
    // multipart.
    EXPECT_FALSE(form.isMultipart());
    const auto data = form.data();
    EXPECT_EQ(std::string(data.begin(), data.end()), "k=v");
}

}  // namespace

}  // namespace web_request_test
