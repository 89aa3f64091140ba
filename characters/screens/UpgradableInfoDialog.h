#pragma once
// UpgradableInfoDialog (lookup key "UpgradableInfoDialog"): the read-only
// view of a character, repeater or costume: its panel backing, header and a
// lock mark while the player does not own it; no upgrade section.
//
// Threading: main thread.

#include <memory>

#include "characters/screens/HeaderComponent.h"
#include "data/records/UpgradeableType.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class IProgressData;
class IUpgradeable;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

class UpgradableInfoDialog : public DialogBase {
public:
    static constexpr const char* kLookupKey = "UpgradableInfoDialog";

    // --- set in the blueprint ---
    Engine::NodeReference mainContainer;
    Engine::ComponentReference<Engine::Image> backgroundImageComponent, lockerImageComponent;
    Engine::ComponentReference<HeaderComponent> headerComponent;
    Engine::ComponentReference<Engine::Button> closeButton;

    // Throws Engine::ArgumentNullException ("upgradeableData") without an
    // item and Engine::ArgumentOutOfRangeException for a business.
    void SetupDialog(std::shared_ptr<IUpgradeable> upgradeableData);

    const std::shared_ptr<IUpgradeable>& CurrentUpgradeableData() const { return _currentUpgradeableData; }

    static void RegisterType();

protected:
    void Awake() override;

private:
    std::shared_ptr<IUpgradeable> _currentUpgradeableData;
    const IProgressData* _currentProgressData = nullptr;
    UpgradeableType _currentUpgradeableType = UpgradeableType::Character;
    bool _displayInfoAsUnlocked = false;
    bool _isRepeater = false;
    Engine::Subscription _closeClick;
};

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
