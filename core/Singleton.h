#pragma once
// Moorfield::Singleton<T>: gives a plain class one process-wide instance, made
// with T's default constructor on the first read of instance() and kept for the
// life of the process (never destroyed, so nothing at exit can reach a dead one).
//
//   class AudioController : public Moorfield::Singleton<AudioController> { ... };
//   AudioController::instance()->Play(...);
//
// Threading: the first read may come from any thread; exactly one instance is
// made. Using the instance is the owner's business (game state: main thread).

namespace Moorfield {

template <class T>
class Singleton {
public:
    static T* instance() {
        static T* const _instance = new T();
        return _instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
};

}  // namespace Moorfield
