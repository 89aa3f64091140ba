/*
 * Accepts HTTP connections and collects whole requests on one waiting thread, and has a pool of
 * workers answer them. Run loops on epoll: AcceptAll admits a connection, ReadFrom gathers its
 * bytes, and TryComplete queues it in work_ once a request is whole. Work passes the request to
 * process_, puts the connection in returned_ and wakes the loop, where TakeReturned closes it or
 * waits on it again. mutex_ guards the two queues and workersDone_; the connection table and its
 * counts belong to the waiting thread. Bind must succeed before Run, and Stop ends it.
 */
#include "apps/backend/Front.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace Backend {

namespace {

// This much stack is used by ReadFrom. A read that fills less than this is taken as a sign that
// the socket is empty for now.
constexpr std::size_t kReadChunk = 64 * 1024;
// How often the deadlines are checked at most.
constexpr auto kScanInterval = std::chrono::milliseconds(50);

// Gives the address in numbers, without a name lookup that could hold up the waiting thread. On
// failure the text is empty and `port` keeps its value.
std::string AddressText(const sockaddr* address, socklen_t length, int& port) {
    char host[NI_MAXHOST] = "";
    char service[NI_MAXSERV] = "";
    if (getnameinfo(address, length, host, sizeof host, service, sizeof service,
                    NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return {};
    port = std::atoi(service);
    return host;
}

// Sends what it can at once; the refusals written from the waiting thread are
// short and followed by a close, so a short write loses nothing the peer needs.
void SendNow(int fd, const std::string& text) {
    [[maybe_unused]] const auto sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// The length is compared first, so neither "Content-Length-X" nor "Content-Length " with a space
// before the colon passes for "Content-Length". Letter case is ignored.
bool NameIs(const std::string& line, std::size_t colon, const char* name) {
    return colon == std::strlen(name) && strncasecmp(line.data(), name, colon) == 0;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Works on everything received so far and keeps nothing between calls, so TryComplete runs it
// again from the start as more bytes come. An unfinished head gives the initial state back, and
// the caller waits.
RequestHead ReadRequestHead(const std::string& received, std::size_t maxHeadBytes, std::size_t maxBodyBytes) {
    RequestHead read;
    const auto refuse = [&read](const char* status) {
        read.state = RequestHead::State::Refused;
        read.refusal = status;
        read.head.clear();
        return read;
    };
    const auto headEnd = received.find("\r\n\r\n");
    // A head that ends past the limit implies more bytes than the limit, so it is refused below. A
    // head that has not ended waits as long as the bytes received are within the limit.
    if (headEnd == std::string::npos || headEnd + 4 > maxHeadBytes) {
        if (received.size() > maxHeadBytes)
            return refuse("431 Request Header Fields Too Large");
        return read;
    }
    // The head's own lines, with the length of the body and whether the peer waits for a go-ahead.
    std::size_t length = 0;
    // Tells "no length yet" from a length of 0. A repeated Content-Length is accepted if it says
    // the same; two different ones would leave the end of the body unclear.
    bool hasLength = false;
    std::size_t lineStart = 0;
    bool first = true;
    // headEnd is where the last line's own break begins, so the loop stops once lineStart is two
    // past it. For "GET / HTTP/1.1", "A: b" and the blank line, headEnd is 20 and lineStart goes
    // 0, 16, 22.
    while (lineStart < headEnd + 2) {
        const auto lineEnd = received.find("\r\n", lineStart);
        const std::string line = received.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        const auto colon = line.find(':');
        // The request line is not a header, though its target may hold a colon.
        if (!first && colon != std::string::npos) {
            const std::string value = Trimmed(line.substr(colon + 1));
            if (NameIs(line, colon, "Content-Length")) {
                // Parsed as unsigned over the whole value: "-1", "+5", "5, 5" and a number too
                // large for the type all end as 400.
                std::size_t parsed = 0;
                const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
                if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
                    (hasLength && parsed != length))
                    return refuse("400 Bad Request");
                length = parsed;
                hasLength = true;
            } else if (NameIs(line, colon, "Transfer-Encoding")) {
                // Every client of the game sends a length; a body without one is not read.
                return refuse("411 Length Required");
            } else if (NameIs(line, colon, "Expect")) {
                // This header is left out of the head the worker gets, because the waiting thread
                // sends the go-ahead itself in TryComplete.
                read.expectContinue = strcasecmp(value.c_str(), "100-continue") == 0;
                continue;
            }
        }
        first = false;
        read.head += line;
        read.head += "\r\n";
    }
    read.head += "\r\n";
    // Checked on the announced length, so an oversized body is refused before it has arrived.
    if (length > maxBodyBytes)
        return refuse("413 Payload Too Large");
    read.bodyStart = headEnd + 4;
    read.bodyLength = length;
    // The subtraction cannot wrap, since the head's end was found inside `received`. Without a
    // Content-Length the length is 0 and the request is complete with its head.
    read.state = received.size() - read.bodyStart >= length ? RequestHead::State::Complete
                                                            : RequestHead::State::AwaitingBody;
    return read;
}

// Owned by connections_ and used by one thread at a time. While a worker has it, the waiting
// thread looks at nothing but inWorker; the hand-over both ways goes through the queues under
// mutex_. The table holds it by pointer, so its address stays the same while it is queued.
struct Front::Connection {
    int fd = -1;
    std::string peer;
    int peerPort = 0;
    std::string local;
    int localPort = 0;
    // Bytes received and not yet handed to a worker.
    std::string buffer;
    Clock::time_point lastActivity;
    // Set while a request is under way: its first byte has come.
    bool requestStarted = false;
    // Counted from the request's first byte and not extended by later ones, so sending slowly does
    // not buy time. It also limits how long a refused connection is drained.
    Clock::time_point requestDeadline;
    // A refused request's body is read and dropped until the peer closes.
    bool draining = false;
    // Keeps the go-ahead to one per request, although TryComplete runs at each arrival of body
    // bytes.
    bool sentContinue = false;
    // Held by a worker: the waiting thread leaves it alone until it comes back.
    bool inWorker = false;
    bool closeAfter = false;
    // The peer sent its end: the request under way is answered, then the connection closes.
    bool peerClosed = false;
    // Requests answered so far, counted by the workers.
    std::size_t served = 0;
    // The request being answered: the head as rebuilt by ReadRequestHead, then the body. Bytes of
    // a following request stay in `buffer`.
    std::string request;
};

// One whole request read from memory; the reply written to the socket within its deadline.
class Front::RequestStream : public httplib::Stream {
public:
    RequestStream(const Connection& connection, int requestSeconds)
        : connection_(connection), requestSeconds_(requestSeconds) {}
    bool is_readable() const override { return offset_ < connection_.request.size(); }
    bool is_writable() const override { return !failed_; }
    // Returns 0 at the end of the request, which reads as the end of the stream. It does not wait
    // for the network, as the request is whole before a worker gets it.
    ssize_t read(char* data, std::size_t size) override {
        const std::size_t count = std::min(size, connection_.request.size() - offset_);
        std::memcpy(data, connection_.request.data() + offset_, count);
        offset_ += count;
        return static_cast<ssize_t>(count);
    }
    // A reply is gathered and sent in one call where it fits, so its head and
    // body leave in one segment: the client then wakes, reads and
    // acknowledges once per reply, not once per part.
    ssize_t write(const char* data, std::size_t size) override {
        if (failed_)
            return -1;
        // With a 200-byte head gathered and a 70000-byte body to write, the sum is above 65536, so
        // the head is flushed and the body is then sent directly, which keeps the order. A success
        // for gathered data says nothing about the network; a failure shows at a later write or
        // Flush.
        if (pending_.size() + size <= kGatherBytes) {
            pending_.append(data, size);
            return static_cast<ssize_t>(size);
        }
        if (!Flush() || !Send(data, size))
            return -1;
        return static_cast<ssize_t>(size);
    }
    // Sends what is gathered; false once the reply could not be sent.
    bool Flush() {
        if (failed_)
            return false;
        if (pending_.empty())
            return true;
        const bool sent = Send(pending_.data(), pending_.size());
        pending_.clear();
        return sent;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = connection_.peer;
        port = connection_.peerPort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = connection_.local;
        port = connection_.localPort;
    }
    socket_t socket() const override { return connection_.fd; }
    bool failed() const { return failed_; }

private:
    static constexpr std::size_t kGatherBytes = 64 * 1024;

    // The deadline starts at the first byte sent, not when the work begins, and covers the whole
    // reply: later sends share what is left of it.
    bool Send(const char* data, std::size_t size) {
        if (!writing_) {
            writing_ = true;
            deadline_ = Clock::now() + std::chrono::seconds(requestSeconds_);
        }
        std::size_t done = 0;
        while (done < size) {
            const ssize_t sent =
                ::send(connection_.fd, data + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) {
                done += static_cast<std::size_t>(sent);
                continue;
            }
            if (sent < 0 && errno == EINTR)
                continue;
            // The socket does not block, so a full send buffer shows up here. The worker waits for
            // room for no longer than the time left, then tries the send again.
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
                pollfd waiting{connection_.fd, POLLOUT, 0};
                if (left > 0 && ::poll(&waiting, 1, static_cast<int>(left)) > 0)
                    continue;
            }
            // A failure is final: part of the reply may be out, so later writes are refused and
            // the connection is closed once the worker is done.
            failed_ = true;
            return false;
        }
        return true;
    }

    const Connection& connection_;
    int requestSeconds_;
    std::size_t offset_ = 0;
    bool writing_ = false;
    bool failed_ = false;
    std::string pending_;
    Clock::time_point deadline_;
};

Front::Front(FrontLimits limits, Process process, Log log)
    : limits_(limits), process_(std::move(process)), log_(std::move(log)) {
    epollFd_ = epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epollFd_ < 0 || wakeFd_ < 0)
        throw std::runtime_error(std::string("cannot wait on connections: ") + std::strerror(errno));
    epoll_event event{};
    event.events = EPOLLIN;
    // Events are told apart by descriptor number, so the wake and listening descriptors share one
    // number space with the connections.
    event.data.fd = wakeFd_;
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &event);
}

// Stop just asks and does not wait, so Run must have returned before this object is destroyed.
// Connections left in the table and a socket bound but not run are closed here.
Front::~Front() {
    Stop();
    for (auto& [fd, connection] : connections_)
        ::close(fd);
    if (listenFd_ >= 0)
        ::close(listenFd_);
    ::close(wakeFd_);
    ::close(epollFd_);
}

int Front::Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    // Tries the addresses in turn and keeps the first that can be bound and listened on. The
    // socket must not block, because AcceptAll accepts until nothing is waiting.
    for (addrinfo* at = found; at && fd < 0; at = at->ai_next) {
        fd = ::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0)
            continue;
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // The library's own listen keeps a queue of 5: a burst of connections then loses some.
        if (::bind(fd, at->ai_addr, at->ai_addrlen) != 0 || ::listen(fd, limits_.backlog) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0)
        return -1;
    // The port is read back from the socket, so asking for port 0 returns the one the system
    // chose.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    int bound = 0;
    AddressText(reinterpret_cast<sockaddr*>(&address), length, bound);
    listenFd_ = fd;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listenFd_;
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &event);
    return bound;
}

// Runs on the caller's thread until Stop, and returns at once if nothing is bound or Stop came
// first.
void Front::Run() {
    if (listenFd_ < 0 || stopping_.load())
        return;
    const int count = limits_.workers > 0
                          ? limits_.workers
                          : static_cast<int>(std::max(8u, std::thread::hardware_concurrency()));
    for (int i = 0; i < count; ++i)
        workers_.emplace_back([this] { Work(); });
    running_ = true;
    lastScan_ = Clock::now();
    std::vector<epoll_event> events(256);
    while (!stopping_.load()) {
        // The timeout makes the loop come round without traffic, so deadlines are checked on a
        // quiet server too.
        const int ready = epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()),
                                     static_cast<int>(kScanInterval.count()));
        for (int i = 0; i < ready; ++i) {
            // The connection is looked up afresh by number, since an earlier event of the same
            // batch may have closed it.
            const int fd = events[i].data.fd;
            if (fd == listenFd_) {
                AcceptAll();
            } else if (fd == wakeFd_) {
                // Reading sets the counter back to zero; otherwise epoll would report it again at
                // once. It comes before TakeReturned, so a connection returned in between raises a
                // new wake-up instead of being missed.
                std::uint64_t ignored = 0;
                [[maybe_unused]] const auto got = ::read(wakeFd_, &ignored, sizeof ignored);
                TakeReturned();
            } else if (const auto it = connections_.find(fd);
                       it != connections_.end() && !it->second->inWorker) {
                ReadFrom(*it->second);
            }
        }
        const auto now = Clock::now();
        if (now - lastScan_ >= kScanInterval) {
            lastScan_ = now;
            ExpireDeadlines(now);
        }
    }
    {
        // Requests being answered are finished, while queued ones are dropped. The flag is set
        // under the lock, so a worker about to wait cannot miss it.
        std::lock_guard lock(mutex_);
        workersDone_ = true;
        // Requests not begun are dropped with their connections below.
        for (Connection* connection : work_) {
            connection->closeAfter = true;
            returned_.push_back(connection);
        }
        work_.clear();
    }
    workReady_.notify_all();
    for (auto& worker : workers_)
        worker.join();
    workers_.clear();
    // After the joins, every connection that was out is in returned_, and with stopping_ set
    // TakeReturned closes them. The rest are closed from a copied list, because Close erases from
    // the table.
    TakeReturned();
    std::vector<int> open;
    for (const auto& [fd, connection] : connections_)
        open.push_back(fd);
    for (const int fd : open)
        Close(*connections_.at(fd));
    ::close(listenFd_);
    listenFd_ = -1;
    running_ = false;
}

// The flag is set before the wake-up, so the loop sees it when it comes round.
void Front::Stop() {
    stopping_ = true;
    Wake();
}

// Several wakes before the loop reads the counter merge into one event, which is why TakeReturned
// empties the whole queue.
void Front::Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}

void Front::AcceptAll() {
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd =
            accept4(listenFd_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE) {
                // Out of descriptors: the longest idle connection goes; with none idle,
                // accepting waits until a connection closes.
                if (Connection* idle = OldestIdle(nullptr)) {
                    Close(*idle);
                    continue;
                }
                // An empty event mask keeps the socket registered but quiet. Otherwise the waiting
                // connection would be reported on each round and the loop would spin. Close
                // restores the mask when a descriptor is free again.
                epoll_event event{};
                event.data.fd = listenFd_;
                epoll_ctl(epollFd_, EPOLL_CTL_MOD, listenFd_, &event);
                listenPaused_ = true;
            }
            return;
        }
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->peer = AddressText(reinterpret_cast<sockaddr*>(&address), length, connection->peerPort);
        sockaddr_storage local{};
        socklen_t localLength = sizeof local;
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength);
        connection->local =
            AddressText(reinterpret_cast<sockaddr*>(&local), localLength, connection->localPort);
        if (!Admit(connection->peer)) {
            if (log_)
                log_("[Backend] refused a connection from " + connection->peer + ": too many open");
            ::close(fd);
            continue;
        }
        // A reply goes out in more than one write; without this each waits on the
        // peer's delayed acknowledgement (tens of milliseconds a request).
        const int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        connection->lastActivity = Clock::now();
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.fd = fd;
        if (epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event) != 0) {
            ::close(fd);
            continue;
        }
        // Counted once nothing more can fail, so each count is matched by the one that Close takes
        // back.
        ++perPeer_[connection->peer];
        ++open_;
        connections_.emplace(fd, std::move(connection));
    }
}

// Makes room by closing idle connections, first the peer's own. With a limit of 4 and 4 open, the
// peer's longest idle one goes and the new one is again the fourth. When nothing is idle, the new
// connection is the one refused.
bool Front::Admit(const std::string& peer) {
    if (const auto it = perPeer_.find(peer);
        it != perPeer_.end() && it->second >= limits_.maxConnectionsPerPeer) {
        Connection* idle = OldestIdle(&peer);
        if (!idle)
            return false;
        Close(*idle);
    }
    if (connections_.size() >= limits_.maxConnections) {
        Connection* idle = OldestIdle(nullptr);
        if (!idle)
            return false;
        Close(*idle);
    }
    return true;
}

// Idle means between requests: not with a worker, not part way through a request, not draining. A
// null `peer` searches all connections; a null result means that none is idle.
Front::Connection* Front::OldestIdle(const std::string* peer) {
    Connection* oldest = nullptr;
    for (const auto& [fd, connection] : connections_) {
        if (connection->inWorker || connection->requestStarted || connection->draining)
            continue;
        if (peer && connection->peer != *peer)
            continue;
        if (!oldest || connection->lastActivity < oldest->lastActivity)
            oldest = connection.get();
    }
    return oldest;
}

// May destroy the connection or pass it to a worker, so the caller must not use the reference
// afterwards.
void Front::ReadFrom(Connection& connection) {
    char chunk[kReadChunk];
    for (;;) {
        const ssize_t got = ::recv(connection.fd, chunk, sizeof chunk, 0);
        if (got == 0) {
            // A peer that stops sending after a whole request still gets its reply.
            connection.peerClosed = true;
            // peerClosed is set before this call because a worker may take the connection at once
            // and reads the flag to decide on closing. If no whole request was there, no reply is
            // due and the connection closes below.
            if (!connection.draining)
                TryComplete(connection);
            if (!connection.inWorker)
                Close(connection);
            return;
        }
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            Close(connection);
            return;
        }
        connection.lastActivity = Clock::now();
        if (connection.draining)
            continue;
        if (!connection.requestStarted) {
            connection.requestStarted = true;
            connection.requestDeadline =
                connection.lastActivity + std::chrono::seconds(limits_.requestSeconds);
        }
        connection.buffer.append(chunk, static_cast<std::size_t>(got));
        received_ += static_cast<std::size_t>(got);
        // More than a whole request can hold is never kept.
        if (connection.buffer.size() > limits_.maxHeadBytes + limits_.maxBodyBytes)
            break;
        // Saves a call that would likely find nothing. Bytes still in the socket are not lost, as
        // epoll reports it again while it stays readable.
        if (static_cast<std::size_t>(got) < sizeof chunk)
            break;
    }
    if (!connection.draining)
        TryComplete(connection);
}

// Takes the next whole request out of the buffer and queues it. Called when bytes arrive and when
// a worker returns the connection, since epoll does not report bytes that are already in the
// buffer.
void Front::TryComplete(Connection& connection) {
    std::string& buffer = connection.buffer;
    // Line breaks between requests are allowed and skipped.
    const auto start = buffer.find_first_not_of("\r\n");
    buffer.erase(0, start == std::string::npos ? buffer.size() : start);
    if (buffer.empty()) {
        // Nothing but line breaks came, so the connection counts as idle again and the idle time
        // applies.
        connection.requestStarted = false;
        return;
    }
    // The next request's bytes were already here when the last reply ended; its time starts now.
    if (!connection.requestStarted) {
        connection.requestStarted = true;
        connection.requestDeadline = Clock::now() + std::chrono::seconds(limits_.requestSeconds);
    }
    const RequestHead read = ReadRequestHead(buffer, limits_.maxHeadBytes, limits_.maxBodyBytes);
    if (read.state == RequestHead::State::Refused) {
        Refuse(connection, read.refusal);
        return;
    }
    if (read.state == RequestHead::State::AwaitingBody && read.expectContinue && !connection.sentContinue) {
        SendNow(connection.fd, "HTTP/1.1 100 Continue\r\n\r\n");
        connection.sentContinue = true;
    }
    if (read.state != RequestHead::State::Complete)
        return;
    connection.request = read.head;
    connection.request.append(buffer, read.bodyStart, read.bodyLength);
    // What follows belongs to the next request and waits until this one has been answered, so
    // replies keep the order of the requests.
    buffer.erase(0, read.bodyStart + read.bodyLength);
    connection.sentContinue = false;
    // Everything the worker reads must be in place before the push below. The descriptor leaves
    // epoll meanwhile; otherwise further bytes, which nobody reads now, would wake the loop again
    // and again.
    connection.inWorker = true;
    epoll_ctl(epollFd_, EPOLL_CTL_DEL, connection.fd, nullptr);
    {
        std::lock_guard lock(mutex_);
        work_.push_back(&connection);
    }
    workReady_.notify_one();
}

// The deadline of the refused request stays in force, so ExpireDeadlines ends the draining if the
// peer does not close.
void Front::Refuse(Connection& connection, const char* status) {
    if (log_)
        log_(std::string("[Backend] refused a request from ") + connection.peer + ": " + status);
    SendNow(connection.fd,
            std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    // What the peer still sends is read and dropped until it closes (or the
    // deadline passes), so closing does not reset the connection before the
    // peer has read the refusal.
    ::shutdown(connection.fd, SHUT_WR);
    connection.draining = true;
    connection.buffer.clear();
}

// Destroys the connection, so this must be the last use of the reference. The descriptor is copied
// first because the erase needs it as key, and the peer's count is lowered while its name still
// exists.
void Front::Close(Connection& connection) {
    const int fd = connection.fd;
    epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    if (const auto it = perPeer_.find(connection.peer); it != perPeer_.end() && --it->second == 0)
        perPeer_.erase(it);
    --open_;
    connections_.erase(fd);
    if (listenPaused_ && listenFd_ >= 0) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = listenFd_;
        epoll_ctl(epollFd_, EPOLL_CTL_MOD, listenFd_, &event);
        listenPaused_ = false;
    }
}

// The queue is swapped out so that the lock is free during the loop: TryComplete takes the same
// mutex and would otherwise block on it.
void Front::TakeReturned() {
    std::vector<Connection*> back;
    {
        std::lock_guard lock(mutex_);
        back.swap(returned_);
    }
    for (Connection* connection : back) {
        connection->inWorker = false;
        connection->request.clear();
        if (connection->closeAfter || stopping_.load()) {
            Close(*connection);
            continue;
        }
        // Cleared before TryComplete, so a following request gets a deadline of its own and not
        // the rest of the last one's.
        connection->requestStarted = false;
        connection->lastActivity = Clock::now();
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.fd = connection->fd;
        if (epoll_ctl(epollFd_, EPOLL_CTL_ADD, connection->fd, &event) != 0) {
            Close(*connection);
            continue;
        }
        // A request sent behind the last one may be here whole already.
        TryComplete(*connection);
    }
}

// Expired connections are gathered first, because Close erases from the table being walked. Those
// with a worker are skipped; the sending of their reply has its own deadline in RequestStream.
void Front::ExpireDeadlines(Clock::time_point now) {
    std::vector<Connection*> expired;
    for (const auto& [fd, connection] : connections_) {
        if (connection->inWorker)
            continue;
        const bool underWay = connection->requestStarted || connection->draining;
        const auto deadline = underWay ? connection->requestDeadline
                                       : connection->lastActivity + std::chrono::seconds(limits_.idleSeconds);
        if (now >= deadline)
            expired.push_back(connection.get());
    }
    for (Connection* connection : expired) {
        // A draining connection was already logged when its request was refused, and an idle one
        // running out is ordinary, so neither gets a line.
        if (log_ && connection->requestStarted && !connection->draining)
            log_("[Backend] closed a connection from " + connection->peer +
                 ": the request did not arrive within its deadline");
        Close(*connection);
    }
}

void Front::Work() {
    for (;;) {
        Connection* connection = nullptr;
        {
            std::unique_lock lock(mutex_);
            workReady_.wait(lock, [this] { return workersDone_ || !work_.empty(); });
            // The empty queue decides, not the flag: a worker woken for work finds an entry, and
            // once Run has emptied the queue and set workersDone_ it leaves.
            if (work_.empty())
                return;
            connection = work_.front();
            work_.pop_front();
        }
        RequestStream stream(*connection, limits_.requestSeconds);
        // Known before the work starts, so process_ can be told. With a limit of 100, the request
        // that finds served at 99 is the last.
        const bool last = connection->served + 1 >= limits_.maxRequestsPerConnection || stopping_.load();
        bool closed = false;
        bool kept = false;
        try {
            kept = process_(stream, last, closed);
        } catch (...) {
            // An exception must not leave the thread, as that would end the program; it costs just
            // this connection.
            kept = false;
        }
        // The flush must come before failed() is read below, since a gathered reply is first sent
        // here and may fail here.
        stream.Flush();
        ++connection->served;
        connection->closeAfter = connection->peerClosed || !kept || closed || last || stream.failed();
        {
            std::lock_guard lock(mutex_);
            // From here the waiting thread may close and free the connection, so the worker must
            // not touch it again. The wake-up comes after the push, so the loop finds the entry.
            returned_.push_back(connection);
        }
        Wake();
    }
}

}  // namespace Backend
