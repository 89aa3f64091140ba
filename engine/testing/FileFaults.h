#pragma once
// Fault injection for tests of code that writes files: while a FailWrites scope
// lives, every Files::WriteAtomic writes part of its bytes to its temporary file
// and then fails as a full disk would. Nothing in the game uses it.
//
// Threading: any thread; the setting is process-wide.

#include <cstddef>

namespace Engine::Testing {

class FailWrites {
public:
    // Each write fails after `bytesWritten` bytes of its content.
    explicit FailWrites(size_t bytesWritten);
    ~FailWrites();
    FailWrites(const FailWrites&) = delete;
    FailWrites& operator=(const FailWrites&) = delete;
};

}  // namespace Engine::Testing
