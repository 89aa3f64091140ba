#include "ui/ports/ScreenManager.h"

namespace {
ScreenManager*& Installed() {
    static ScreenManager* manager = nullptr;
    return manager;
}
}  // namespace

ScreenManager* ScreenManager::instance() {
    return Installed();
}

void ScreenManager::SetInstance(ScreenManager* manager) {
    Installed() = manager;
}
