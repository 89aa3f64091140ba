#pragma once
// The backend's front door: it owns the listening socket and every connection,
// and reads each request whole (head and body) on one thread that waits on all
// connections at once; only a whole request goes to a worker, which runs the
// HTTP library's own request processing on it and writes the reply. An idle or
// a slow client therefore holds no worker.
//
// Connections are bounded in all and per peer address: when a bound is reached
// the connection idle the longest makes room for the new one, and with none
// idle the new one is refused. A request must arrive whole within its deadline
// from its first byte, and its reply must be taken within the same time once
// the writing begins. The listen backlog is deep enough for a burst.
//
// Bind, Run and Stop are called by the owner (Run blocks until Stop, which any
// thread may call); OpenConnections, ReceivedBytes and Running may be called
// from any thread.
// The processing runs on the workers, several at once.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Backend {

struct FrontLimits {
    std::size_t maxConnections = 4096;
    std::size_t maxConnectionsPerPeer = 1024;
    // How long a connection may stay open without a request under way.
    int idleSeconds = 5;
    // The whole-request deadline: from a request's first byte to its last, and
    // again from the reply's first write to its last.
    int requestSeconds = 10;
    std::size_t maxHeadBytes = 16 * 1024;
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
    std::size_t maxRequestsPerConnection = 100;
    int backlog = 1024;
    // 0: one per core, at least 8.
    int workers = 0;
};

// What the front reads from the bytes of a request received so far (the
// bytes begin with the request line). Pure; any thread.
struct RequestHead {
    enum class State { Incomplete, AwaitingBody, Complete, Refused };
    State state = State::Incomplete;
    // The status to answer with ("413 Payload Too Large") when refused.
    const char* refusal = "";
    // The head as it goes on to the library, its blank line included, without
    // "Expect" (the front answers a "100-continue" itself).
    std::string head;
    std::size_t bodyStart = 0;
    std::size_t bodyLength = 0;
    bool expectContinue = false;
};
RequestHead ReadRequestHead(const std::string& received, std::size_t maxHeadBytes, std::size_t maxBodyBytes);

class Front {
public:
    // Runs one whole request held by the stream and writes its reply; false when
    // the connection must close. `lastRequest` asks the reply to say that the
    // connection closes after it; `closed` tells that the request or reply said so.
    using Process = std::function<bool(httplib::Stream& stream, bool lastRequest, bool& closed)>;
    using Log = std::function<void(const std::string& line)>;

    Front(FrontLimits limits, Process process, Log log = {});
    ~Front();
    Front(const Front&) = delete;
    Front& operator=(const Front&) = delete;

    // Binds and listens on the address (port 0 picks a free one); the port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop; the workers live as long as this call.
    void Run();
    // Ends Run: closes every connection once the requests being answered are done.
    void Stop();
    bool Running() const { return running_.load(); }
    std::size_t OpenConnections() const { return open_.load(); }
    // Every byte of requests read so far, counted once the connection's state has taken it in.
    std::size_t ReceivedBytes() const { return received_.load(); }

private:
    struct Connection;
    class RequestStream;
    using Clock = std::chrono::steady_clock;

    void AcceptAll();
    bool Admit(const std::string& peer);
    Connection* OldestIdle(const std::string* peer);
    void ReadFrom(Connection& connection);
    void TryComplete(Connection& connection);
    void Refuse(Connection& connection, const char* status);
    void Close(Connection& connection);
    void TakeReturned();
    void ExpireDeadlines(Clock::time_point now);
    void Work();
    void Wake();

    FrontLimits limits_;
    Process process_;
    Log log_;
    int listenFd_ = -1;
    int epollFd_ = -1;
    int wakeFd_ = -1;
    bool listenPaused_ = false;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> running_{false};
    std::atomic<std::size_t> open_{0};
    std::atomic<std::size_t> received_{0};
    // The waiting thread's own: every open connection by descriptor, and the open count per peer.
    std::unordered_map<int, std::unique_ptr<Connection>> connections_;
    std::unordered_map<std::string, std::size_t> perPeer_;
    Clock::time_point lastScan_;

    std::mutex mutex_;
    std::condition_variable workReady_;
    std::deque<Connection*> work_;
    std::vector<Connection*> returned_;
    bool workersDone_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace Backend
