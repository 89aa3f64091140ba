/*
 * Shows an item's card and, for an owned item with upgrade costs, runs its upgrade section through
 * a handler. SetupDialog first releases what the previous item held, then fills the card and
 * creates the new handler. It also installs the free-upgrade switch in UpgradeCardDialogEvents and
 * raises a flag while a costume is shown. Release undoes these three things and runs on a new
 * setup, on destroy and in the destructor.
 */
#include "characters/screens/UpgradeCardDialogController.h"

#include <utility>

#include "characters/screens/UpgradeCardDialogEvents.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/IProgressData.h"
#include "economy/ports/ICharacter.h"
#include "engine/Fields.h"
#include "engine/SystemExceptions.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

namespace {
constexpr const char* kLogUpgradeCardDialogController = "[#UpgradeCharacterDialogController#] ";
}

UpgradeCardDialogController::UpgradeCardDialogController() = default;

UpgradeCardDialogController::~UpgradeCardDialogController() {
    // Covers a dialog that is deleted without OnDestroy. After OnDestroy it finds no handler left
    // and no switch owned by this dialog.
    Release();
}

void UpgradeCardDialogController::Awake() {
    _closeClick = DialogParts::OnClick(closeButton, [this] { HandleCloseButtonPress(); });
}

// Null until an owned item with upgrade costs has been set up, and again after Release.
UpgradeComponent* UpgradeCardDialogController::UpgradeComponentOf() const {
    return _upgradeComponentManager ? _upgradeComponentManager->GetUpgradeComponent() : nullptr;
}

void UpgradeCardDialogController::SetupDialog(std::shared_ptr<ICharacter> character) {
    // The cast also gives null for a null character, so this form logs and keeps the current
    // content where the other form throws.
    auto upgradeable = std::dynamic_pointer_cast<IUpgradeable>(character);
    if (!upgradeable) {
        Debug::LogError(std::string(kLogUpgradeCardDialogController) +
                        "the character has no upgrades: nothing to show");
        return;
    }
    SetupDialog(std::move(upgradeable));
}

void UpgradeCardDialogController::SetupDialog(std::shared_ptr<IUpgradeable> upgradeableData) {
    // The checks come before Release, so a rejected item leaves the card on view working.
    if (!upgradeableData)
        throw Engine::ArgumentNullException("upgradeableData");
    const UpgradeableType type = upgradeableData->GetUpgradeableType();
    if (type != UpgradeableType::Character && type != UpgradeableType::Costume &&
        type != UpgradeableType::Repeater)
        throw Engine::ArgumentOutOfRangeException("upgradeableData: no upgrade card for this kind of item");
    // Has to run while the members still describe the old item: Release reads the old kind to
    // decide whether the costume flag is to be lowered.
    Release();

    _currentUpgradeableData = std::move(upgradeableData);
    _currentProgressData = _currentUpgradeableData->GetDataAsset();
    _currentUpgradeableType = type;
    _isUnlocked = _currentProgressData != nullptr && _currentProgressData->IsUnlocked();
    _isRepeater = type == UpgradeableType::Repeater;

    const DataManager* data = DataManager::instance();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    if (Engine::Image* background = backgroundImageComponent.Get();
        background != nullptr && core != nullptr) {
        // A locked item gets the backing for ItemRarity::None in place of its own rarity. If the
        // lookup throws, the old backing stays and the setup goes on.
        try {
            background->SetSprite(core->GetPanelBackingForRarity(
                type, _isUnlocked ? _currentUpgradeableData->GetRarity() : ItemRarity::None));
        } catch (const std::exception& error) {
            Debug::LogError(std::string(kLogUpgradeCardDialogController) +
                            "no panel backing: " + error.what());
        }
    }
    if (Engine::Image* picture = cardImage.Get())
        if (const auto sprite = _currentUpgradeableData->GetCardSprite()) {
            picture->SetSprite(sprite);
            // Starting from white removes the silhouette tint of an earlier locked item when an
            // owned one follows in the same dialog.
            Engine::Color shown = Engine::Color::White();
            if (!_isUnlocked && core != nullptr)
                if (const auto art = core->artConfigurationData())
                    shown = art->lockedColorCharacterSilhouetteInfoDialog();
            picture->color = shown;
        }
    if (HeaderComponent* header = headerComponent.Get(); header != nullptr && _currentProgressData != nullptr)
        header->Setup(*_currentProgressData, _isRepeater);

    UpgradeComponent* section = upgradeComponent.Get();
    // Null costs mean that there is no further upgrade. An owned item at its last level therefore
    // has its section hidden just like a locked one.
    const bool upgradable = _isUnlocked && _currentUpgradeableData->GetUpgradeCosts() != nullptr;
    if (section != nullptr)
        section->node()->SetActive(upgradable);
    if (upgradable && section != nullptr) {
        // The flow's close reaches this dialog through a weak handle: a
        // secondary dialog may run it after this one has gone.
        const Engine::Ref<UpgradeCardDialogController> self(this);
        _upgradeComponentManager =
            std::make_unique<UpgradeComponentHandler>(section, _currentUpgradeableData, [self] {
                // The dialog may be gone or already closed when the flow ends; Close is called
                // only if it is neither.
                if (UpgradeCardDialogController* dialog = self.Get();
                    dialog != nullptr && !dialog->isClosed())
                    dialog->Close();
            });
        UpgradeComponentHandler* handler = _upgradeComponentManager.get();
        // The plain handler pointer is compared with the dialog's current handler before it is
        // used. After Release the dialog holds null, so a leftover copy of this callback does
        // nothing.
        UpgradeCardDialogEvents::SetEnableUpgradeFree(this, [self, handler] {
            if (UpgradeCardDialogController* dialog = self.Get();
                dialog != nullptr && dialog->_upgradeComponentManager.get() == handler)
                handler->EnableFreeUpgrade();
        });
    } else if (!upgradable && !_isUnlocked) {
        // Logged for locked items only; an owned item without further costs has its section hidden
        // without a message.
        Debug::Log(std::string(kLogUpgradeCardDialogController) + "the item is locked: no upgrade section");
    }
    if (type == UpgradeableType::Costume)
        PlotPointReferencesUpgradeCardDialog::DialogOpenedForCostumeUpgrade = true;
}

// Can be called repeatedly. The handler is disposed before it is deleted, and the switch is
// cleared only if this dialog installed it. The current item stays set, so
// CurrentUpgradeableData() still answers afterwards.
void UpgradeCardDialogController::Release() {
    if (_upgradeComponentManager) {
        _upgradeComponentManager->Dispose();
        _upgradeComponentManager.reset();
    }
    UpgradeCardDialogEvents::ClearEnableUpgradeFree(this);
    // Only a dialog that shows a costume lowers the flag; closing a character's card leaves it as
    // it is.
    if (_currentUpgradeableData && _currentUpgradeableType == UpgradeableType::Costume)
        PlotPointReferencesUpgradeCardDialog::DialogOpenedForCostumeUpgrade = false;
}

void UpgradeCardDialogController::OnDestroy() {
    Release();
    _closeClick = {};
}

void UpgradeCardDialogController::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using D = UpgradeCardDialogController;
        F::Register<D, Engine::SerializableComponent>(
            "UpgradeCardDialogController",
            {F::Field("mainContainer", &D::mainContainer),
             F::Field("backgroundImageComponent", &D::backgroundImageComponent),
             F::Field("headerComponent", &D::headerComponent),
             F::Field("upgradeComponent", &D::upgradeComponent), F::Field("closeButton", &D::closeButton),
             F::Field("cardImage", &D::cardImage)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
