#include "engine/testing/WebTransfers.h"

#include "engine/WebTransfer.h"

namespace Engine {

size_t Testing::UnfinishedWebTransfers() {
    return WebTransferThread::Instance().UnfinishedCount();
}

}  // namespace Engine
