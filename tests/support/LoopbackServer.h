#pragma once
// A real HTTP server on 127.0.0.1 (a free port) for tests of the web code. It
// runs on its own threads; handlers are registered on server() before the test
// sends anything.
//
// A reply can be held back at a gate until the test opens it, which is how tests
// make an attempt outlast its deadline without depending on the machine's speed.
// Held replies count in held(), which SettleTransfers (WebTestDriving.h) uses to
// tell a transfer that is still on its way from one the server is holding. A gate
// opens by itself after a few seconds, so a failing test cannot hang.
//
// Header-only: only test programs that link cpp-httplib include it.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Testing {

class LoopbackServer {
public:
    class Gate {
    public:
        Gate(std::atomic<int>& held, std::chrono::seconds limit) : held_(held), limit_(limit) {}
        // Called by a handler: blocks until the gate opens (or its safety limit passes).
        void Wait() {
            std::unique_lock lock(mutex_);
            if (open_)
                return;
            ++held_;
            ++heldHere_;
            ++waiting_;
            opened_.wait_for(lock, limit_, [this] { return open_; });
            --waiting_;
            if (!open_) {
                --heldHere_;
                --held_;
            }
        }
        // Counts the held replies as released at once, before their handlers wake,
        // so a settle right after Open waits for those replies to arrive.
        void Open() {
            {
                std::lock_guard lock(mutex_);
                open_ = true;
                held_ -= heldHere_;
                heldHere_ = 0;
            }
            opened_.notify_all();
        }
        int waiting() const {
            std::lock_guard lock(mutex_);
            return waiting_;
        }

    private:
        std::atomic<int>& held_;
        const std::chrono::seconds limit_;
        mutable std::mutex mutex_;
        std::condition_variable opened_;
        bool open_ = false;
        int waiting_ = 0;
        int heldHere_ = 0;
    };

    LoopbackServer() {
        // The library sizes its pool from the core count (8 on an 8-core machine); tests hold more replies
        // than that at a gate at once, so the pool must not depend on the machine.
        server_.new_task_queue = [] { return new httplib::ThreadPool(kHandlerThreads); };
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
    }
    ~LoopbackServer() {
        for (const auto& gate : gates_)
            gate->Open();
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return server_; }
    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // A gate lets a held reply go by itself after its safety limit. A test that
    // holds many replies at once and counts them gives a limit longer than a slow
    // (sanitized, loaded) machine needs to get them all to the gate.
    std::shared_ptr<Gate> NewGate(std::chrono::seconds limit = std::chrono::seconds(3)) {
        gates_.push_back(std::make_shared<Gate>(held_, limit));
        return gates_.back();
    }
    // Replies the server is holding at a gate right now.
    int held() const { return held_.load(); }

    static constexpr size_t kHandlerThreads = 32;

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<int> held_{0};
    std::vector<std::shared_ptr<Gate>> gates_;
};

}  // namespace Testing
