/*
 * Sets one process-wide byte limit for a scope's life; its end stores -1, not the earlier limit,
 * so scopes do not nest.
 */
#include "engine/testing/FileFaults.h"

#include "engine/FileWriteFaults.h"

namespace Engine::Testing {

FailWrites::FailWrites(size_t bytesWritten) {
    Detail::writeFailureAfter = static_cast<long long>(bytesWritten);
}

FailWrites::~FailWrites() {
    Detail::writeFailureAfter = -1;
}

}  // namespace Engine::Testing
