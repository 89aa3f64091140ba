/*
 * Connects the upgrade dialog with code that does not know it, through shared slots obtained from
 * Engine::Wired. An open dialog installs the free-upgrade switch under its own address, and
 * callers trigger it without holding the dialog. The reveal hook works the other way: it is
 * installed from outside and started with the upgraded item.
 */
#include "characters/screens/UpgradeCardDialogEvents.h"

#include <utility>

#include "core/Debug.h"
#include "engine/Wiring.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

namespace {

struct FreeUpgradeSwitch {
    // Serves only as an identity to compare with and is not dereferenced here.
    const void* owner = nullptr;
    std::function<void()> enable;
};

FreeUpgradeSwitch& Switch() {
    return Engine::Wired<FreeUpgradeSwitch>("characters");
}

UpgradeCardDialogEvents::RevealHook& Reveal() {
    return Engine::Wired<UpgradeCardDialogEvents::RevealHook, struct UpgradeCardDialogEventsRevealHookTable>(
        "characters");
}

}  // namespace

bool PlotPointReferencesUpgradeCardDialog::DialogOpenedForCostumeUpgrade = false;

Engine::Event<>& UpgradeCardDialogEvents::OnCardUpgraded() {
    return Engine::Wired<Engine::Event<>, struct OnCardUpgradedTable>("characters");
}

// True means that a switch was installed and has been called, not that it had an effect.
bool UpgradeCardDialogEvents::EnableUpgradeFree() {
    // A copy: the switch may clear itself while it runs.
    const std::function<void()> enable = Switch().enable;
    if (!enable)
        return false;
    enable();
    return true;
}

// The latest owner replaces the one before it.
void UpgradeCardDialogEvents::SetEnableUpgradeFree(const void* owner, std::function<void()> enable) {
    Switch() = FreeUpgradeSwitch{owner, std::move(enable)};
}

void UpgradeCardDialogEvents::ClearEnableUpgradeFree(const void* owner) {
    // If A installs, B installs and A then clears, the owner is B and B's switch stays.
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
    // Called through a copy, so the hook may be replaced while it runs.
    const RevealHook hook = Reveal();
    if (hook)
        hook(item);
    else
        Debug::LogWarning("[UpgradeCardDialog] no reveal is installed: the upgrade is not presented");
}

// The keys are plain pointers that do not keep an item alive; they serve for lookup by identity.
std::unordered_map<const IUpgradeable*, Engine::Ref<Engine::Button>>&
PlotPointReferencesUpgradeCardDialog::UpgradeButtons() {
    return Engine::Wired<std::unordered_map<const IUpgradeable*, Engine::Ref<Engine::Button>>,
                         struct UpgradeButtonsTable>("characters");
}

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
