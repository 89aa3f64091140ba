/*
 * Compares the running platform with a list and, on a match, lets the subclass switch its targets
 * on or off.
 */
#include "core/ui/PlatformDependentActivatorBase.h"

#include <algorithm>

#include "core/PlatformUtility.h"
#include "engine/Device.h"

void PlatformDependentActivatorBase::Run() {
    const bool inDesktopEditor = PlatformUtility::isWindowsEditor() || PlatformUtility::isOSXEditor();
    if (inDesktopEditor && _onlyRunOnBuildTarget != EditorBehaviorMode::Mobile)
        return;
    const Engine::RuntimePlatform current = Engine::Device::facts().platform;
    // On an unlisted platform the targets keep their state; they are not switched the opposite
    // way.
    if (std::find(_platforms.begin(), _platforms.end(), current) != _platforms.end())
        Apply(_action == ActionType::Activate);
}

void PlatformDependentObjectActivator::Apply(bool enabled) {
    // Loops over a copy, so that code run by the switching may edit the list without breaking the
    // loop.
    for (const auto& n : std::vector(_objects))
        if (n)
            n->SetActive(enabled);
}

void PlatformDependentScriptActivator::Apply(bool enabled) {
    for (const auto& c : std::vector(_scripts))
        if (c)
            c->SetEnabled(enabled);
}
