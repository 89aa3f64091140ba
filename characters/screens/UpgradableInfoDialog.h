#pragma once
// UpgradableInfoDialog (lookup key "UpgradableInfoDialog"): the read-only
// view of a character, repeater or costume: its panel backing, header and a
// lock mark while the player does not own it, and the info section of its
// kind (a copy of the blueprint's section template, shown as unlocked); no
// upgrade section.
//
// Threading: main thread.

#include <memory>

#include "characters/screens/HeaderComponent.h"
#include "characters/screens/InfoComponents.h"
#include "data/records/UpgradeableType.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Object.h"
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
    // The info section templates, one per kind of item.
    Engine::NodeReference characterInfoComponentBlueprint, repeaterInfoComponentBlueprint,
        costumeInfoComponentBlueprint;

    // Throws Engine::ArgumentNullException ("upgradeableData") without an
    // item and Engine::ArgumentOutOfRangeException for a business.
    void SetupDialog(std::shared_ptr<IUpgradeable> upgradeableData);

    const std::shared_ptr<IUpgradeable>& CurrentUpgradeableData() const { return _currentUpgradeableData; }
    // The section made by SetupDialog; null before or without a template.
    IInfoComponent* infoComponent() const;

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
    Engine::Ref<Engine::Node> _infoNode;
    IInfoComponent* _infoComponent = nullptr;
};

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
