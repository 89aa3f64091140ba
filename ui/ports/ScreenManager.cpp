#include "ui/ports/ScreenManager.h"

namespace {
ScreenManager*& InstalledScreenManager() {
    static ScreenManager* manager = nullptr;
    return manager;
}
}  // namespace

ScreenManager* ScreenManager::instance() {
    return InstalledScreenManager();
}

void ScreenManager::SetInstance(ScreenManager* manager) {
    InstalledScreenManager() = manager;
}
