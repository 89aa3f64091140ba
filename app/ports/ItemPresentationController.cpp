#include "app/ports/ItemPresentationController.h"

namespace {
ItemPresentationController*& Installed() {
    static ItemPresentationController* controller = nullptr;
    return controller;
}
}  // namespace

ItemPresentationController* ItemPresentationController::instance() {
    return Installed();
}

void ItemPresentationController::SetInstance(ItemPresentationController* controller) {
    Installed() = controller;
}
