/*
 * Keeps one non-owning controller pointer in a wired slot: SetInstance overwrites it through the
 * reference that instance reads.
 */
#include "app/ports/ItemPresentationController.h"
#include "engine/Wiring.h"

namespace {
ItemPresentationController*& Installed() {
    return Engine::Wired<ItemPresentationController*>("app");
}
}  // namespace

ItemPresentationController* ItemPresentationController::instance() {
    return Installed();
}

void ItemPresentationController::SetInstance(ItemPresentationController* controller) {
    Installed() = controller;
}
