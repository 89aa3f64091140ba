/*
 * Both accessors go through one wired slot, asked for at each call, so no pointer is cached here.
 */
#include "ui/ports/ScreenManager.h"
#include "engine/Wiring.h"

namespace {
ScreenManager*& InstalledScreenManager() {
    return Engine::Wired<ScreenManager*>("ui");
}
}  // namespace

ScreenManager* ScreenManager::instance() {
    return InstalledScreenManager();
}

void ScreenManager::SetInstance(ScreenManager* manager) {
    InstalledScreenManager() = manager;
}
