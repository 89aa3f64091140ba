/*
 * Feeds raw header lines, one call at a time, to ReadHeaderLine and checks what they leave behind.
 * A body length goes to the transfer's download handler, here a recorder, while the status line
 * and the headers stay on the transfer itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/WebHandlers.h"
#include "engine/WebTransfer.h"

namespace web_transfer_test {

using namespace Engine;

namespace {

class LengthRecorder final : public DownloadHandler {
public:
    bool ReceiveData(const uint8_t*, size_t) override { return true; }
    void ReceiveContentLength(uint64_t length) override { announced = length; }
    std::vector<uint8_t> data() const override { return {}; }
    // Stays empty until a length is announced, which keeps "never called" apart from an announced
    // length of 0.
    std::optional<uint64_t> announced;
};

}  // namespace

TEST(WebTransferHeaders, OnlyDigitsAnnounceABodyLength) {
    struct Case {
        const char* line;
        std::optional<uint64_t> announced;
    };
    // The largest 64-bit value is accepted and the next one, which would overflow, announces
    // nothing. Spaces around the digits are skipped, but a space between them spoils the value.
    const Case cases[] = {
        {"Content-Length: 1234\r\n", 1234},
        {"content-length:   0  \r\n", 0},
        {"Content-Length: 18446744073709551615\r\n", UINT64_MAX},
        {"Content-Length: -1\r\n", std::nullopt},
        {"Content-Length: +5\r\n", std::nullopt},
        {"Content-Length: 12abc\r\n", std::nullopt},
        {"Content-Length: 1 2\r\n", std::nullopt},
        {"Content-Length: 18446744073709551616\r\n", std::nullopt},
        {"Content-Length:\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WebTransfer transfer;
        auto recorder = std::make_shared<LengthRecorder>();
        transfer.download = recorder;
        ReadHeaderLine(transfer, c.line);
        EXPECT_EQ(recorder->announced, c.announced);
    }
}

TEST(WebTransferHeaders, AStatusLineStartsANewResponse) {
    // The second status line drops Location from the first response, so one header is left. Names
    // match whatever their case, and the later x-tag value replaces "a:b".
    WebTransfer transfer;
    ReadHeaderLine(transfer, "HTTP/1.1 301 Moved\r\n");
    ReadHeaderLine(transfer, "Location: /b\r\n");
    ReadHeaderLine(transfer, "HTTP/1.1 200 OK\r\n");
    ReadHeaderLine(transfer, "X-Tag:  a:b \r\n");
    ReadHeaderLine(transfer, "x-tag: later\r\n");
    ReadHeaderLine(transfer, "no colon here\r\n");
    ReadHeaderLine(transfer, "\r\n");
    EXPECT_EQ(transfer.statusLine, "HTTP/1.1 200 OK");
    ASSERT_EQ(transfer.receivedHeaders.size(), 1u);
    EXPECT_EQ(transfer.receivedHeaders["X-TAG"], "later");
}

}  // namespace web_transfer_test
