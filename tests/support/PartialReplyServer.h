#pragma once
// A raw-socket HTTP server on 127.0.0.1 (a free port) that answers every
// request with the start of a reply only: a status line and headers that
// promise a body of `promisedLength` bytes, then `bodyStart`, and then either
// stalls (holds the connection open until the test releases it) or closes the
// connection. An HTTP library's server always finishes what it announced, so
// tests of replies that never arrive in full use this one.
//
// A stalled connection counts in held() from the moment its partial reply has
// been written, which is what SettleTransfers-style waits compare against; it
// is released by Release() or the destructor, and by itself after 20 s so a
// failing test cannot hang.
//
// Threading: the server runs on its own threads; every public call may be made
// from any thread. Header-only.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Testing {

class PartialReplyServer {
public:
    enum class Then { Stall, Close };

    PartialReplyServer(std::string bodyStart, size_t promisedLength, Then then)
        : bodyStart_(std::move(bodyStart)), promisedLength_(promisedLength), then_(then) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~PartialReplyServer() {
        stopping_ = true;
        Release();
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        acceptor_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        for (auto& worker : workers)
            worker.join();
    }
    PartialReplyServer(const PartialReplyServer&) = delete;
    PartialReplyServer& operator=(const PartialReplyServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Connections answered so far.
    int requests() const { return requests_.load(); }
    // The request line's path of each connection answered so far, in order.
    std::vector<std::string> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }
    // Connections stalled now, their partial reply written.
    int held() const { return held_.load(); }
    // Lets every stalled connection go (closed); later ones stall again.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            ++generation_;
        }
        released_.notify_all();
    }

private:
    void Accept() {
        for (;;) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0)
                return;
            if (stopping_) {
                ::close(connection);
                return;
            }
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, connection] { Serve(connection); });
        }
    }

    void Serve(int connection) {
        // The request: its headers and as much of its body as arrives with them.
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd ready{connection, POLLIN, 0};
            if (::poll(&ready, 1, 5000) <= 0)
                break;
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            request.append(buffer, size_t(got));
        }
        {
            // "POST /route HTTP/1.1": the path between the first two spaces.
            const size_t from = request.find(' ');
            const size_t to = from == std::string::npos ? from : request.find(' ', from + 1);
            std::lock_guard lock(mutex_);
            paths_.push_back(to == std::string::npos ? std::string()
                                                     : request.substr(from + 1, to - from - 1));
        }
        ++requests_;
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                  std::to_string(promisedLength_) + "\r\n\r\n" + bodyStart_;
        (void)::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        if (then_ == Then::Stall) {
            std::unique_lock lock(mutex_);
            const int generation = generation_;
            ++held_;
            released_.wait_for(lock, std::chrono::seconds(20), [&] { return generation_ != generation; });
            --held_;
        }
        ::shutdown(connection, SHUT_RDWR);
        ::close(connection);
    }

    const std::string bodyStart_;
    const size_t promisedLength_;
    const Then then_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::atomic<int> held_{0};
    mutable std::mutex mutex_;
    std::condition_variable released_;
    int generation_ = 0;
    std::vector<std::string> paths_;  // under mutex_
    std::thread acceptor_;
    std::vector<std::thread> workers_;
};

}  // namespace Testing
