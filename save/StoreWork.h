#pragma once
// The save store's own threading pieces: the generation that a Reset ends (so
// that no load or save thread waits for ever on a service that will never
// answer), and the serial worker that runs the local writes, or the remote
// sends, one at a time in request order.
//
// Threading: every operation may be called from any thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/Host.h"

namespace Moorfield::GenericStore {

// One generation of the store's work, from one Initialize to the next Reset.
// Every wait of a load or save thread is a wait in its generation; Cancel
// releases them all, and a released thread ends without touching the store.
class StoreGeneration {
public:
    bool cancelled() const {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }

    void Cancel() {
        {
            std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        changed_.notify_all();
    }

    // Runs `change` under the generation's lock and wakes every waiter; nothing
    // runs once the generation is over. A service's completion reports through
    // this, from whatever thread it comes.
    template <class F>
    void Signal(F&& change) {
        {
            std::lock_guard lock(mutex_);
            if (cancelled_)
                return;
            change();
        }
        changed_.notify_all();
    }

    // Waits until `ready` holds (checked under the lock); false when the
    // generation ended first.
    template <class P>
    bool Wait(P&& ready) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return cancelled_ || ready(); });
        return !cancelled_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool cancelled_ = false;
};

// A thread that runs jobs one at a time, in the order they were posted. It
// starts with the first job; the destructor runs what is queued and joins.
class SerialWorker {
public:
    SerialWorker() = default;
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    ~SerialWorker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        posted_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    // A job is work the game waits for: from its posting to its end it holds
    // a virtual clock to real time, so the frames do not run ahead of it.
    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(
                [work = std::make_shared<Engine::BackgroundWork>(), job = std::move(job)] { job(); });
            if (!thread_.joinable())
                thread_ = std::thread([this] { Run(); });
        }
        posted_.notify_all();
    }

private:
    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                posted_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty())
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> jobs_;
    std::thread thread_;
    bool stopping_ = false;
};

}  // namespace Moorfield::GenericStore
