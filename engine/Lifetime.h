#pragma once
// Engine::Lifetime and Engine::LifetimeWatch: "is my owner still alive" for
// callbacks, routines and tasks that may run after their owner is gone. The
// owner keeps a Lifetime as a member (it ends with the owner, or earlier with
// End); a callback captures a LifetimeWatch and asks it before touching the
// owner. Scene objects use the same pair for Engine::Ref.
//
//   class Downloader {
//       Engine::Lifetime lifetime_;
//       void Send() {
//           request->onDone = [this, alive = lifetime_.Watch()] {
//               if (!alive) return;  // the downloader is gone
//               Finish();
//           };
//       }
//   };
//
// Threading: the owner's thread (for game objects, the main thread). A watch may
// be copied to other threads but only read on the owner's thread.

#include <memory>

namespace Engine {

class LifetimeWatch {
public:
    LifetimeWatch() = default;
    // True while the watched owner lives; false for an empty watch.
    bool IsAlive() const { return alive_ && *alive_; }
    explicit operator bool() const { return IsAlive(); }

private:
    friend class Lifetime;
    explicit LifetimeWatch(std::shared_ptr<const bool> alive) : alive_(std::move(alive)) {}
    std::shared_ptr<const bool> alive_;
};

class Lifetime {
public:
    Lifetime() : alive_(std::make_shared<bool>(true)) {}
    ~Lifetime() { End(); }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    LifetimeWatch Watch() const { return LifetimeWatch(alive_); }
    // Every watch reads false from now on.
    void End() { *alive_ = false; }
    bool IsAlive() const { return *alive_; }

private:
    std::shared_ptr<bool> alive_;
};

}  // namespace Engine
