/*
 * Compares the device's screen size with the one kept from the previous update and raises an event
 * on a difference. A static pointer marks the one component that does so.
 */
#include "core/ui/ScreenSizeManager.h"

#include "engine/Device.h"
#include "engine/Node.h"

void ScreenSizeManager::Awake() {
    if (_instance != nullptr) {
        SetUpdateEnabled(false);
        return;
    }
    _instance = this;
    node()->SetSurviveSceneLoads(true);
    SetUpdateEnabled(true);
}

void ScreenSizeManager::Update() {
    const Engine::DeviceFacts& d = Engine::Device::facts();
    const float width = float(d.screenWidth), height = float(d.screenHeight);
    // Without listeners a new size is only stored, so a later subscriber is not told of it.
    if (!OnSizeChanged.empty() && (width != _previousWidth || height != _previousHeight)) {
        _previousWidth = width;
        _previousHeight = height;
        OnSizeChanged.Invoke();
        return;
    }
    _previousWidth = width;
    _previousHeight = height;
}

void ScreenSizeManager::Reset() {
    // A passive duplicate must leave the live instance's pointer alone.
    if (_instance == this)
        _instance = nullptr;
    Engine::Node::Destroy(node());
}

void ScreenSizeManager::OnDestroy() {
    if (_instance == this)
        _instance = nullptr;
}
