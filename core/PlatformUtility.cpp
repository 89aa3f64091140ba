/*
 * Answers the run-time platform queries from the engine's device facts, reading them afresh on
 * each call.
 */
#include "core/PlatformUtility.h"

#include "engine/Device.h"

bool PlatformUtility::isEditor() {
    return Engine::Device::facts().isEditor;
}

bool PlatformUtility::isWindowsEditor() {
    return Engine::Device::facts().platform == Engine::RuntimePlatform::WindowsEditor;
}

bool PlatformUtility::isOSXEditor() {
    return Engine::Device::facts().platform == Engine::RuntimePlatform::OSXEditor;
}

// Reports the engine's batch-mode flag, independently of the editor checks.
bool PlatformUtility::isEngineHeadlessMode() {
    return Engine::Device::facts().isBatchMode;
}
