#include "characters/screens/UpgradeCardDialogEvents.h"

#include <utility>

#include "core/Debug.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

namespace {

struct FreeUpgradeSwitch {
    const void* owner = nullptr;
    std::function<void()> enable;
};

FreeUpgradeSwitch& Switch() {
    static FreeUpgradeSwitch entry;
    return entry;
}

UpgradeCardDialogEvents::RevealHook& Reveal() {
    static UpgradeCardDialogEvents::RevealHook hook;
    return hook;
}

}  // namespace

bool PlotPointReferencesUpgradeCardDialog::DialogOpenedForCostumeUpgrade = false;

Engine::Event<>& UpgradeCardDialogEvents::OnCardUpgraded() {
    static Engine::Event<> event;
    return event;
}

bool UpgradeCardDialogEvents::EnableUpgradeFree() {
    // A copy: the switch may clear itself while it runs.
    const std::function<void()> enable = Switch().enable;
    if (!enable)
        return false;
    enable();
    return true;
}

void UpgradeCardDialogEvents::SetEnableUpgradeFree(const void* owner, std::function<void()> enable) {
    Switch() = FreeUpgradeSwitch{owner, std::move(enable)};
}

void UpgradeCardDialogEvents::ClearEnableUpgradeFree(const void* owner) {
    if (Switch().owner == owner)
        Switch() = {};
}

bool UpgradeCardDialogEvents::HasEnableUpgradeFree() {
    return bool(Switch().enable);
}

void UpgradeCardDialogEvents::SetRevealHook(RevealHook hook) {
    Reveal() = std::move(hook);
}

void UpgradeCardDialogEvents::StartReveal(const std::shared_ptr<IUpgradeable>& item) {
    const RevealHook hook = Reveal();
    if (hook)
        hook(item);
    else
        Debug::LogWarning("[UpgradeCardDialog] no reveal is installed: the upgrade is not presented");
}

std::unordered_map<const IUpgradeable*, Engine::Ref<Engine::Button>>&
PlotPointReferencesUpgradeCardDialog::UpgradeButtons() {
    static std::unordered_map<const IUpgradeable*, Engine::Ref<Engine::Button>> buttons;
    return buttons;
}

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
