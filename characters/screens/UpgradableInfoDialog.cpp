/*
 * Shows one item without a way to upgrade it. SetupDialog checks the item, sets backing, lock mark
 * and header, then clones the section template of the item's kind into the main container and
 * hands it the item. Awake has switched the templates off, so only the clone is seen. A repeated
 * setup replaces the earlier clone, and infoComponent() gives the current section as long as its
 * node lives.
 */
#include "characters/screens/UpgradableInfoDialog.h"

#include <string>
#include <utility>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/IProgressData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/SystemExceptions.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

namespace {
constexpr const char* kLog = "[#UpgradeCharacterDialogController#] ";
}

void UpgradableInfoDialog::Awake() {
    _closeClick = DialogParts::OnClick(closeButton, [this] { HandleCloseButtonPress(); });
    // The templates are nodes of the layout itself and would otherwise be displayed beside the
    // copy made from one of them.
    for (Engine::NodeReference* templ :
         {&characterInfoComponentBlueprint, &repeaterInfoComponentBlueprint, &costumeInfoComponentBlueprint})
        if (Engine::Node* node = templ->Get())
            node->SetActive(false);
}

// The component pointer is a plain one that does not notice its node going away. The node
// reference is therefore asked first, and the pointer is handed out only while the node exists.
IInfoComponent* UpgradableInfoDialog::infoComponent() const {
    return _infoNode.Get() != nullptr ? _infoComponent : nullptr;
}

void UpgradableInfoDialog::SetupDialog(std::shared_ptr<IUpgradeable> upgradeableData) {
    // Both checks run before a member changes, so a throw leaves the item and section of an
    // earlier setup in place.
    if (!upgradeableData)
        throw Engine::ArgumentNullException("upgradeableData");
    const UpgradeableType type = upgradeableData->GetUpgradeableType();
    if (type != UpgradeableType::Character && type != UpgradeableType::Costume &&
        type != UpgradeableType::Repeater)
        throw Engine::ArgumentOutOfRangeException("upgradeableData: no info for this kind of item");

    _currentUpgradeableData = std::move(upgradeableData);
    // Read through the member, since the parameter is empty after the move above.
    _currentProgressData = _currentUpgradeableData->GetDataAsset();
    _currentUpgradeableType = type;
    _displayInfoAsUnlocked = true;
    _isRepeater = type == UpgradeableType::Repeater;

    if (Engine::Image* background = backgroundImageComponent.Get())
        if (const DataManager* data = DataManager::instance())
            if (const CoreConfigurationData* core = data->coreConfigurationData()) {
                // A failed lookup costs only the backing: the error is logged and the rest of the
                // dialog is still set up. The item's real rarity is used even while it is locked.
                try {
                    background->SetSprite(
                        core->GetPanelBackingForRarity(type, _currentUpgradeableData->GetRarity()));
                } catch (const std::exception& error) {
                    Debug::LogError(std::string(kLog) + "no panel backing: " + error.what());
                }
            }
    // An item without progress data counts as locked, so the lock mark is shown for it.
    const bool unlocked = _currentProgressData != nullptr && _currentProgressData->IsUnlocked();
    if (Engine::Image* locker = lockerImageComponent.Get())
        locker->node()->SetActive(!unlocked);
    if (HeaderComponent* header = headerComponent.Get()) {
        if (_currentProgressData != nullptr)
            header->Setup(*_currentProgressData, _isRepeater);
        else
            Debug::LogError(std::string(kLog) + "the item has no design data: no header");
    }

    // The section of the item's kind, replacing one a previous setup made.
    if (Engine::Node* old = _infoNode.Get()) {
        // Detached first, so the old section is out of the container before the new one is added.
        old->SetParent(nullptr);
        Engine::Node::Destroy(old);
    }
    // Both are cleared before the early returns below, so a setup that finds no usable template
    // leaves infoComponent() null instead of pointing at the old section.
    _infoNode = {};
    _infoComponent = nullptr;
    // The last branch can stand for costumes without a test, as the check at the top let only
    // three kinds through.
    const Engine::NodeReference& templ = type == UpgradeableType::Character  ? characterInfoComponentBlueprint
                                         : type == UpgradeableType::Repeater ? repeaterInfoComponentBlueprint
                                                                             : costumeInfoComponentBlueprint;
    const Engine::Node* blueprint = templ.Get();
    Engine::Node* container = mainContainer.Get();
    if (blueprint == nullptr || container == nullptr) {
        Debug::LogWarning(std::string(kLog) + "no info section for this kind of item");
        return;
    }
    Engine::Node* made = Engine::Documents::Clone(*blueprint, container);
    IInfoComponent* section = nullptr;
    // Stops at the first component that implements the section interface. Each failed cast writes
    // null, so section is null after a loop without a match.
    if (made != nullptr)
        for (Engine::Component* component : made->components())
            if ((section = dynamic_cast<IInfoComponent*>(component)) != nullptr)
                break;
    if (section == nullptr) {
        Debug::LogError(std::string(kLog) + "the info section template carries no info section");
        // The clone already sits in the container, so it has to be destroyed when it turns out to
        // be unusable.
        if (made != nullptr)
            Engine::Node::Destroy(made);
        return;
    }
    // The copy stems from a template that Awake switched off, so it is switched on here.
    made->SetActive(true);
    _infoNode = Engine::Ref<Engine::Node>(made);
    _infoComponent = section;
    // The flag is true for each item set up here: a locked item shows the lock mark, yet its
    // section is laid out as unlocked.
    section->Setup(_currentUpgradeableData, _displayInfoAsUnlocked);
}

void UpgradableInfoDialog::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using D = UpgradableInfoDialog;
        F::Register<D, Engine::SerializableComponent>(
            "UpgradableInfoDialog",
            {F::Field("mainContainer", &D::mainContainer),
             F::Field("backgroundImageComponent", &D::backgroundImageComponent),
             F::Field("lockerImageComponent", &D::lockerImageComponent),
             F::Field("headerComponent", &D::headerComponent), F::Field("closeButton", &D::closeButton),
             F::Field("characterInfoComponentBlueprint", &D::characterInfoComponentBlueprint),
             F::Field("repeaterInfoComponentBlueprint", &D::repeaterInfoComponentBlueprint),
             F::Field("costumeInfoComponentBlueprint", &D::costumeInfoComponentBlueprint)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
