// The server under connections that hold it: idle ones, slow ones that send
// a request a byte at a time, a burst of them at once, more than its bounds.
// Raw sockets on loopback; the waits are bounded waits for the server's own
// events (an accepted or a closed connection), never sleeps.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/apps/backend/BackendFixture.h"

namespace server_connections_test {

namespace {

using BackendServerTesting::BackendServerTest;
using Clock = std::chrono::steady_clock;

// A client socket, closed with the object.
class Socket {
public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    Socket(Socket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Socket& operator=(Socket&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Socket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

// Starts a connection from the source address without waiting for it.
Socket StartConnect(int port, const char* source = "127.0.0.1") {
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    EXPECT_EQ(::bind(socket.fd(), reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    ::connect(socket.fd(), reinterpret_cast<sockaddr*>(&to), sizeof to);
    return socket;
}

// Whether the connection is established within the limit.
bool Established(const Socket& socket, std::chrono::milliseconds limit) {
    pollfd waiting{socket.fd(), POLLOUT, 0};
    if (::poll(&waiting, 1, static_cast<int>(limit.count())) != 1)
        return false;
    int error = 0;
    socklen_t length = sizeof error;
    getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length);
    return error == 0;
}

// Whether the server closes the connection within the limit (what it sends is read and dropped).
bool ClosedByServer(const Socket& socket, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd waiting{socket.fd(), POLLIN | POLLRDHUP, 0};
        if (::poll(&waiting, 1, static_cast<int>(left)) != 1)
            return false;
        char buffer[512];
        const ssize_t got = ::recv(socket.fd(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
            return true;
    }
}

bool SendText(const Socket& socket, const std::string& text) {
    return ::send(socket.fd(), text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// Waits (yielding) until the server holds the number of connections.
bool ServerHolds(Backend::Server& server, std::size_t count,
                 std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto end = Clock::now() + limit;
    while (server.OpenConnections() != count && Clock::now() < end)
        std::this_thread::yield();
    return server.OpenConnections() == count;
}

// The test's own ends and the server's both take descriptors.
bool RaiseDescriptorLimit(rlim_t wanted) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = std::min(wanted, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur >= wanted;
}

constexpr const char* kPartialHead = "POST /getServerTime HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le";

void LongTimes(Backend::ServerOptions& options) {
    // Nothing is closed for being idle or slow while the test looks.
    options.keepAliveSeconds = 120;
    options.requestSeconds = 120;
}

TEST_F(BackendServerTest, ARealRequestIsAnsweredWithinASecondWhile500IdleAnd20SlowConnectionsAreOpen) {
    ASSERT_TRUE(RaiseDescriptorLimit(4096));
    Configure(LongTimes);
    Restart();
    // The idle ones come as one burst: every connection of it is taken.
    std::vector<Socket> idle;
    for (int i = 0; i < 500; ++i)
        idle.push_back(StartConnect(port_));
    int established = 0;
    for (const auto& socket : idle)
        established += Established(socket, std::chrono::seconds(10)) ? 1 : 0;
    ASSERT_EQ(established, 500);
    // The slow ones have each sent the start of a request and nothing more.
    std::vector<Socket> slow;
    for (int i = 0; i < 20; ++i) {
        slow.push_back(StartConnect(port_));
        ASSERT_TRUE(Established(slow.back(), std::chrono::seconds(10)));
        ASSERT_TRUE(SendText(slow.back(), kPartialHead));
    }
    ASSERT_TRUE(ServerHolds(server(), 520)) << server().OpenConnections() << " open";

    const auto start = Clock::now();
    const auto reply = Post("getServerTime", Common({}));
    const auto took = Clock::now() - start;
    EXPECT_EQ(reply["success"], 1);
    EXPECT_LT(took, std::chrono::seconds(1))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    // Nothing was closed to make room: the request's own connection ends, the rest stay.
    EXPECT_TRUE(ServerHolds(server(), 520)) << server().OpenConnections() << " open";
}

TEST_F(BackendServerTest, ARequestSentAByteAtATimeIsCutAtItsDeadline) {
    Configure([](Backend::ServerOptions& options) {
        options.keepAliveSeconds = 120;
        options.requestSeconds = 1;
    });
    Restart();
    Socket socket = StartConnect(port_);
    ASSERT_TRUE(Established(socket, std::chrono::seconds(10)));
    const std::string request =
        "POST /getServerTime HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
        "application/x-www-form-urlencoded\r\n"
        "Content-Length: 64\r\n\r\n" +
        std::string(64, 'a');
    // A byte every tenth of a second: each one arrives well within any per-read time-out.
    const auto start = Clock::now();
    bool cut = false;
    for (std::size_t i = 0; i < request.size() && !cut; ++i)
        cut =
            !SendText(socket, request.substr(i, 1)) || ClosedByServer(socket, std::chrono::milliseconds(100));
    const auto took = Clock::now() - start;
    EXPECT_TRUE(cut) << "the whole request was sent, a byte at a time, and kept";
    EXPECT_LT(took, std::chrono::seconds(6))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_EQ(Post("getServerTime", Common({}))["success"], 1);
}

TEST_F(BackendServerTest, AnIdleConnectionIsClosedAfterItsIdleTime) {
    Configure([](Backend::ServerOptions& options) {
        options.keepAliveSeconds = 1;
        options.requestSeconds = 120;
    });
    Restart();
    Socket socket = StartConnect(port_);
    ASSERT_TRUE(Established(socket, std::chrono::seconds(10)));
    EXPECT_TRUE(ClosedByServer(socket, std::chrono::seconds(10)));
}

TEST_F(BackendServerTest, ConnectionBoundsMakeRoomByClosingTheLongestIdleOne) {
    Configure([](Backend::ServerOptions& options) {
        LongTimes(options);
        options.maxConnectionsPerPeer = 3;
        options.maxConnections = 5;
    });
    Restart();
    const auto open = [this](const char* source, std::size_t expected) {
        Socket socket = StartConnect(port_, source);
        EXPECT_TRUE(Established(socket, std::chrono::seconds(10)));
        // Taken one at a time, so "the longest idle" is the order of opening.
        EXPECT_TRUE(ServerHolds(server(), expected)) << server().OpenConnections() << " open";
        return socket;
    };
    Socket a1 = open("127.0.0.1", 1);
    Socket a2 = open("127.0.0.1", 2);
    Socket a3 = open("127.0.0.1", 3);
    // A fourth from the same peer: that peer's longest idle one goes.
    Socket a4 = open("127.0.0.1", 3);
    EXPECT_TRUE(ClosedByServer(a1, std::chrono::seconds(5)));
    // Another peer has room of its own, up to the bound of all.
    Socket b1 = open("127.0.0.2", 4);
    Socket b2 = open("127.0.0.2", 5);
    Socket b3 = open("127.0.0.2", 5);
    EXPECT_TRUE(ClosedByServer(a2, std::chrono::seconds(5)));

    // With every connection in the middle of a request, none is idle: a new one is refused.
    const std::size_t before = server().ReceivedBytes();
    for (const Socket* socket : {&a3, &a4, &b1, &b2, &b3})
        ASSERT_TRUE(SendText(*socket, kPartialHead));
    // The server has read every one of them before the new one comes.
    const std::size_t sent = 5 * std::string(kPartialHead).size();
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (server().ReceivedBytes() < before + sent && Clock::now() < end)
        std::this_thread::yield();
    ASSERT_GE(server().ReceivedBytes(), before + sent);
    Socket refused = StartConnect(port_, "127.0.0.3");
    EXPECT_TRUE(ClosedByServer(refused, std::chrono::seconds(5)));
    EXPECT_EQ(server().OpenConnections(), 5u);
    for (const Socket* socket : {&a3, &a4, &b1, &b2, &b3})
        EXPECT_TRUE(SendText(*socket, "n"));
}

TEST(RequestHeadTest, AHeadIsReadOrRefusedByTheRulesOfItsLength) {
    using State = Backend::RequestHead::State;
    struct Case {
        const char* name;
        std::string received;
        State state;
        const char* refusal;
        std::size_t bodyLength;
    };
    const std::string post = "POST /getServerTime HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const Case cases[] = {
        {"whole", post + "Content-Length: 3\r\n\r\nabc", State::Complete, "", 3},
        {"whole, with the next request behind it", post + "Content-Length: 3\r\n\r\nabcPOST /",
         State::Complete, "", 3},
        {"no length: no body", post + "\r\n", State::Complete, "", 0},
        {"body still coming", post + "Content-Length: 10\r\n\r\nabc", State::AwaitingBody, "", 10},
        {"head still coming", post + "Content-Le", State::Incomplete, "", 0},
        {"the same length twice", post + "Content-Length: 3\r\ncontent-length: 3\r\n\r\nabc", State::Complete,
         "", 3},
        {"two lengths", post + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", State::Refused,
         "400 Bad Request", 0},
        {"a length that is no number", post + "Content-Length: -1\r\n\r\n", State::Refused, "400 Bad Request",
         0},
        {"a length too long to hold", post + "Content-Length: 99999999999999999999999\r\n\r\n",
         State::Refused, "400 Bad Request", 0},
        {"chunked", post + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", State::Refused,
         "411 Length Required", 0},
        {"a body over the cap", post + "Content-Length: 1025\r\n\r\n", State::Refused,
         "413 Payload Too Large", 0},
        {"a head over the cap", post + "X-Long: " + std::string(600, 'a'), State::Refused,
         "431 Request Header Fields Too Large", 0},
        {"a whole head over the cap", post + "X-Long: " + std::string(600, 'a') + "\r\n\r\n", State::Refused,
         "431 Request Header Fields Too Large", 0},
    };
    for (const auto& c : cases) {
        const auto read = Backend::ReadRequestHead(c.received, 512, 1024);
        EXPECT_EQ(read.state, c.state) << c.name;
        EXPECT_STREQ(read.refusal, c.refusal) << c.name;
        if (c.state == State::Complete || c.state == State::AwaitingBody) {
            EXPECT_EQ(read.bodyLength, c.bodyLength) << c.name;
            EXPECT_EQ(read.bodyStart, c.received.find("\r\n\r\n") + 4) << c.name;
        }
    }
    // The front answers a go-ahead itself: the head handed on carries no "Expect".
    const auto expecting =
        Backend::ReadRequestHead(post + "Expect: 100-continue\r\nContent-Length: 3\r\n\r\n", 512, 1024);
    EXPECT_EQ(expecting.state, State::AwaitingBody);
    EXPECT_TRUE(expecting.expectContinue);
    EXPECT_EQ(expecting.head, post + "Content-Length: 3\r\n\r\n");
}

}  // namespace

}  // namespace server_connections_test
