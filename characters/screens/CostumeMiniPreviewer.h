#pragma once
// CostumeMiniPreviewer: one costume in a character's costume strip. It shows
// the costume's picture (a silhouette while locked), a dim cover and a check
// mark while the character wears it, and a main button: none for the default
// costume (its title instead), "UPGRADE" on yellow when the player can pay
// the next upgrade now, "VIEW" on green otherwise, and the events title for
// a costume not owned. The wear button puts the costume on; the main button
// opens the costume's upgrade dialog. Upgrades elsewhere refresh the button.
//
// The choices are reported through actionReporter() ("ChangeCostume",
// "ViewCostume"), which the boot points at analytics.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"

class AbstractCharacterData;
class CostumeData;
class IUpgradeable;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

class CostumeMiniPreviewer : public Engine::SerializableComponent {
public:
    static constexpr const char* kChangeCostume = "ChangeCostume";
    static constexpr const char* kViewCostume = "ViewCostume";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Button> wearCostumeButton, mainButton;
    Engine::NodeReference costumeContainer, dimSelectedCover, checkmarkIcon, costumeIcon, affordableBadge;
    Engine::ComponentReference<Engine::Image> costumeImage, mainButtonImage, costumeBackgroundImage;
    Engine::ComponentReference<Engine::RichText> infoTitle, mainButtonText;
    Engine::ComponentReference<Engine::Animator> costumeContainerGlowAnimator,
        mainButtonContainerGlowAnimator;
    Engine::Color greenButtonBackground{0.2f, 0.6f, 0.25f, 1}, yellowButtonBackground{0.95f, 0.75f, 0.2f, 1};

    using CostumeChosen = std::function<void(const std::shared_ptr<CostumeData>&)>;
    void Setup(std::shared_ptr<AbstractCharacterData> character, std::shared_ptr<CostumeData> costume,
               CostumeChosen onNewCostumeSelected);

    void HandleCostumePressed();
    void HandleMainPressed();
    // The strip un-marks the costume worn before.
    void ToggleCostumeContainerAppearance();

    void StartHighlightCostumeContainer();
    void StopHighlightCostumeContainer();
    void StartHighlightMainButton();
    void StopHighlightMainButton();

    bool selected() const { return _selected; }
    bool readyForUpgrade() const { return _isReadyForUpgrade; }
    const std::shared_ptr<CostumeData>& costumeData() const { return _costumeData; }

    // What can be upgraded with what the player holds now: the costume's next
    // card cost, its cards, liquor and cash all held.
    static bool IsReadyForUpgrade(IUpgradeable* costume);

    // (action, source): the game's analytics; none: nothing is sent.
    static std::function<void(const std::string&, const std::string&)>& actionReporter();

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RefreshButtons();
    void ShowSelection();

    std::shared_ptr<CostumeData> _costumeData;
    std::shared_ptr<IUpgradeable> _costume;
    std::shared_ptr<AbstractCharacterData> _abstractCharacterData;
    bool _selected = false;
    bool _isCharacterUnlocked = false;
    bool _isCostumeUnlocked = false;
    bool _isReadyForUpgrade = false;
    CostumeChosen _onNewCostumeSelected;
    Engine::Subscription _cardUpgraded, _wearClick, _mainClick;
};

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
