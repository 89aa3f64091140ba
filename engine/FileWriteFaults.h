#pragma once
// The switch behind the tests' injected write failures (engine/testing/FileFaults.h,
// a test-only library): while it holds a byte count, Files::WriteAtomic writes
// that many bytes of its content and then fails as a full disk would; -1 is off.
// Nothing in the game sets it.
//
// Threading: any thread; the setting is process-wide.

#include <atomic>

namespace Engine::Detail {

extern std::atomic<long long> writeFailureAfter;

}  // namespace Engine::Detail
