/*
 * Checks the request helpers against expected values: how status codes map to categories, how hex
 * digits in form escapes are upper-cased, what a cloned request keeps, and how a content length is
 * fetched. The first three groups call the helpers directly and need no traffic. The length tests
 * go through a fixture that pairs a loopback server with a frame driver. There the answer arrives
 * by callback, so frames must be stepped before a result can be read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/web/WebFormExtensions.h"
#include "core/web/WebRequestExtensions.h"
#include "engine/testing/FrameDriver.h"
#include "support/LoopbackServer.h"
#include "support/WebTestDriving.h"

namespace web_request_utilities_test {

using Engine::Testing::FrameDriver;
using Moorfield::Core::WebRequestStatus;
using Testing::LoopbackServer;
using Testing::StepUntil;

namespace {

TEST(WebRequestStatusTest, CategoriesFollowTheStatusCode) {
    // The rows sit on both edges of the hundred-wide bands, such as 299 and 300 or 599 and 600.
    // Only -1 and 0 have a category of their own among the low codes. Another negative such as -5
    // falls in with the informational ones, so the order of the comparisons in the helper matters.
    const std::vector<std::pair<int64_t, WebRequestStatus>> cases = {
        {-1, WebRequestStatus::Incomplete},
        {0, WebRequestStatus::SystemError},
        {150, WebRequestStatus::InformationalResponse},
        {-5, WebRequestStatus::InformationalResponse},
        {199, WebRequestStatus::InformationalResponse},
        {200, WebRequestStatus::Success},
        {204, WebRequestStatus::Success},
        {299, WebRequestStatus::Success},
        {300, WebRequestStatus::Redirection},
        {399, WebRequestStatus::Redirection},
        {404, WebRequestStatus::ClientError},
        {500, WebRequestStatus::ServerError},
        {599, WebRequestStatus::ServerError},
        {600, WebRequestStatus::UnknownError},
        {99999, WebRequestStatus::UnknownError},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(WebRequestExtensions::GetResponseCategory(code), expected) << "code " << code;
    // A request that has not answered reads as incomplete.
    EXPECT_EQ(WebRequestExtensions::GetResponseCategory(*Engine::WebRequest::Create("http://127.0.0.1/")),
              WebRequestStatus::Incomplete);
}

// Turns text into bytes and back, so the cases below can be written as string literals.
std::string Upper(const std::string& body) {
    const auto out = WebFormExtensions::UppercaseHexCodes(std::vector<uint8_t>(body.begin(), body.end()));
    return std::string(out.begin(), out.end());
}

TEST(WebFormExtensionsTest, UpperCasesEscapesOnly) {
    EXPECT_EQ(Upper("a%2fb%3D"), "a%2Fb%3D");
    EXPECT_EQ(Upper("plain=text&more=abc"), "plain=text&more=abc");
    EXPECT_EQ(Upper("%e2%82%ac"), "%E2%82%AC");
    EXPECT_EQ(Upper("100%"), "100%");
    // An escape needs two hex digits after the percent sign: g is not one, and the closing %2 has
    // only one digit left, so both stay as they are.
    EXPECT_EQ(Upper("%g1%2"), "%g1%2");
    // The first percent sign starts no escape, but the scan must not skip the second one, which
    // does.
    EXPECT_EQ(Upper("%%ab"), "%%AB");
    EXPECT_EQ(Upper("ef%ab"), "ef%AB") << "hex letters outside an escape stay as they are";

    Engine::WebForm form;
    form.AddField("path", "a/b");
    // The three UTF-8 bytes of one character become three escapes, so the upper-casing has to
    // reach each of them.
    form.AddField("euro", "\xe2\x82\xac");
    const auto bytes = WebFormExtensions::GetDataWithUppercaseHexCodes(form);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "path=a%2Fb&euro=%E2%82%AC");
}

TEST(WebFormExtensionsTest, BytesThatAreNotTextPassThrough) {
    // 0xff and the lone 0xc3 are not valid UTF-8 and 0x00 would end a C string, so the helper has
    // to work on bytes and lengths, not on text.
    const std::vector<uint8_t> body = {0xff, '%', 'a', 'b', 0x00, 0xc3};
    const std::vector<uint8_t> expected = {0xff, '%', 'A', 'B', 0x00, 0xc3};
    EXPECT_EQ(WebFormExtensions::UppercaseHexCodes(body), expected);
}

TEST(WebRequestExtensionsTest, CloneBasicsCopiesSettingsButNoBodyHandlersOrHeaders) {
    auto original = Engine::WebRequest::Post("http://127.0.0.1/x", Engine::WebForm());
    original->SetMethod("PATCH");
    original->SetRequestHeader("X-A", "1");
    original->redirectLimit = 3;
    original->chunkedTransfer = true;
    original->useHttpContinue = false;
    original->disposeDownloadHandlerOnDispose = false;
    original->disposeUploadHandlerOnDispose = false;

    const auto copy = WebRequestExtensions::CloneBasics(*original);
    EXPECT_EQ(copy->url(), "http://127.0.0.1/x");
    EXPECT_EQ(copy->method(), "PATCH");
    EXPECT_EQ(copy->redirectLimit, 3);
    EXPECT_TRUE(copy->chunkedTransfer);
    EXPECT_FALSE(copy->useHttpContinue);
    EXPECT_FALSE(copy->disposeDownloadHandlerOnDispose);
    EXPECT_FALSE(copy->disposeUploadHandlerOnDispose);
    EXPECT_FALSE(copy->GetRequestHeader("X-A").has_value());
    EXPECT_EQ(copy->downloadHandler(), nullptr);
    EXPECT_EQ(copy->uploadHandler(), nullptr);
}

class ContentLengthTest : public ::testing::Test {
protected:
    // An optional that is still empty compares unequal to any number, so a callback that never ran
    // cannot pass for a reported -1.
    std::optional<int64_t> Query(const std::string& path) {
        std::optional<int64_t> result;
        WebRequestExtensions::GetContentLength(server.Url(path), [&](int64_t length) { result = length; });
        StepUntil(driver, server, [&] { return result.has_value(); });
        return result;
    }

    LoopbackServer server;
    FrameDriver driver;
};

TEST_F(ContentLengthTest, ReportsTheAnnouncedLength) {
    // httplib answers HEAD requests from the handlers registered with Get, so the check on the
    // method inside shows that only the headers were asked for.
    server.server().Get("/bundle", [](const httplib::Request& req, httplib::Response& res) {
        EXPECT_EQ(req.method, "HEAD");
        res.set_content(std::string(4321, 'b'), "application/octet-stream");
    });
    EXPECT_EQ(Query("/bundle"), 4321);
}

TEST_F(ContentLengthTest, ErrorsReportMinusOne) {
    server.server().Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    EXPECT_EQ(Query("/gone"), -1);
}

TEST(ContentLengthArgumentsTest, NeedsACallback) {
    FrameDriver driver;
    // The exception has to come from the call itself, as no frame is stepped here.
    EXPECT_THROW(WebRequestExtensions::GetContentLength("http://127.0.0.1/", nullptr), std::invalid_argument);
}

}  // namespace

}  // namespace web_request_utilities_test
