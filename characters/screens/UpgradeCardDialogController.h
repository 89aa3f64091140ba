#pragma once
// UpgradeCardDialogController (lookup key "UpgradeCardDialog"): shows one
// character, repeater or costume, owned or still locked, and, when it is
// owned and has a next level, its upgrade section, whose handler decides
// what the upgrade button does. Other dialogs fill it with an owned character
// through CharacterUpgradeSetup; the screens fill it with any item through
// the IUpgradeable form.
//
// The header names the item; its picture goes in the layout's card slot.
//
// Threading: main thread.

#include <memory>

#include "characters/ports/CharacterUpgradeSetup.h"
#include "characters/screens/HeaderComponent.h"
#include "characters/screens/UpgradeComponent.h"
#include "characters/screens/UpgradeComponentHandler.h"
#include "data/records/UpgradeableType.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class IProgressData;
class IUpgradeable;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

class UpgradeCardDialogController : public DialogBase, public CharacterUpgradeSetup {
public:
    UpgradeCardDialogController();
    ~UpgradeCardDialogController() override;

    // --- set in the blueprint ---
    Engine::NodeReference mainContainer;
    Engine::ComponentReference<Engine::Image> backgroundImageComponent;
    Engine::ComponentReference<HeaderComponent> headerComponent;
    Engine::ComponentReference<UpgradeComponent> upgradeComponent;
    Engine::ComponentReference<Engine::Button> closeButton;
    // The item's picture (its card sprite), a silhouette while locked; may be absent.
    Engine::ComponentReference<Engine::Image> cardImage;

    // Throws Engine::ArgumentNullException ("upgradeableData") without an
    // item, and Engine::ArgumentOutOfRangeException for a kind that has no
    // upgrade card (a business).
    void SetupDialog(std::shared_ptr<IUpgradeable> upgradeableData);
    // An owned character: the same dialog when the character is upgradeable.
    void SetupDialog(std::shared_ptr<ICharacter> character) override;

    UpgradeComponent* UpgradeComponentOf() const;
    const std::shared_ptr<IUpgradeable>& CurrentUpgradeableData() const { return _currentUpgradeableData; }
    UpgradeComponentHandler* handler() const { return _upgradeComponentManager.get(); }
    bool isUnlocked() const { return _isUnlocked; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Release();

    std::shared_ptr<IUpgradeable> _currentUpgradeableData;
    const IProgressData* _currentProgressData = nullptr;
    UpgradeableType _currentUpgradeableType = UpgradeableType::Character;
    bool _isUnlocked = false;
    bool _isRepeater = false;
    std::unique_ptr<UpgradeComponentHandler> _upgradeComponentManager;
    Engine::Subscription _closeClick;
};

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
