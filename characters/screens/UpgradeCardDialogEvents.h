#pragma once
// The static meeting points of the upgrade card dialog: the event a costume's
// upgrade raises (the open dialog refreshes on it), the free-upgrade switch
// and the button references the story actions reach for, and the hook that
// starts a character's reveal after its upgrade (the screens install it; none:
// no reveal, with a warning).
//
// They serve one open upgrade dialog at a time: the switch belongs to the
// dialog that set it, and only that dialog clears it.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ui/Selectable.h"

class IUpgradeable;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

class UpgradeCardDialogEvents {
public:
    // Raised after an upgrade that leaves its dialog open (a costume's).
    static Engine::Event<>& OnCardUpgraded();

    // Makes the next upgrade of the open dialog free; false when no dialog
    // with an upgrade section is open.
    static bool EnableUpgradeFree();
    // The owner's switch replaces any other; Clear only removes the owner's own.
    static void SetEnableUpgradeFree(const void* owner, std::function<void()> enable);
    static void ClearEnableUpgradeFree(const void* owner);
    static bool HasEnableUpgradeFree();

    // Starts the reveal of an upgraded character or repeater.
    using RevealHook = std::function<void(const std::shared_ptr<IUpgradeable>&)>;
    static void SetRevealHook(RevealHook hook);
    static void StartReveal(const std::shared_ptr<IUpgradeable>& item);
};

// What the story actions read of the open upgrade dialog.
class PlotPointReferencesUpgradeCardDialog {
public:
    // The upgrade button of each item whose dialog is open.
    static std::unordered_map<const IUpgradeable*, Engine::Ref<Engine::Button>>& UpgradeButtons();
    static bool DialogOpenedForCostumeUpgrade;
};

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
