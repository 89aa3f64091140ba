#include "engine/testing/WebTransfers.h"

#include "engine/WebTransfer.h"

namespace Engine {

size_t Testing::UnfinishedWebTransfers() {
    // A test that waits for its transfers between frames reads the replies
    // left to its frames here.
    WebTransferThread::Instance().ServeCaller();
    return WebTransferThread::Instance().UnfinishedCount();
}

}  // namespace Engine
