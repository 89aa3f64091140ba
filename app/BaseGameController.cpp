#include "app/BaseGameController.h"

namespace {
std::atomic<BaseGameController*> installed{nullptr};
}  // namespace

BaseGameController* BaseGameController::instance() {
    return installed.load();
}

void BaseGameController::SetInstance(BaseGameController* controller) {
    installed.store(controller);
}
