#pragma once
// The upgrade of a character whose business the current season's map does
// not show (lookup key "OffSeasonUpgradeDialog"): the business's icon and its
// off-season line, the character's picture, the perk gains floating up, then
// a continue button; once the presentation is over a tap or the back key
// closes it, never before.
//
// The map's character reveal opens it and waits for its onClosed.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "characters/ports/OffSeasonUpgradeDialog.h"
#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "map/UpgradeFloatingText.h"
#include "ui/ports/DialogBase.h"

class AbstractBusiness;
class Business;
class BusinessUpgradePanelItem;
class BusinessData;

class GameOffSeasonUpgradeDialog : public DialogBase, public OffSeasonUpgradeDialog {
public:
    static constexpr const char* DIALOG_NAME = "OffSeasonUpgradeDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _businessIcon;
    Engine::NodeReference _characterIconContainer;
    Engine::ComponentReference<Engine::Image> _characterIcon;
    Engine::ComponentReference<Engine::RichText> _businessDialog;
    Engine::ComponentReference<Engine::Animator> _businessSparkleAnimator;  // optional
    Engine::ComponentReference<UpgradeFloatingText> _upgradeFloatingText;
    Engine::NodeReference _continueButton;
    Engine::ComponentReference<Engine::Button> _tapArea, _continueClick;
    float _delayBeforeDisplay = 0.5f;
    float _delayBeforeClose = 1.5f;
    // The wait after the renovation screen's panel is refreshed.
    static constexpr double kPanelRefreshSeconds = 0.5;

    // The character form: its perk business is the player's business of the
    // character's upgrade business. Without one the dialog can be closed at once.
    void Setup(std::shared_ptr<ICharacter> character) override;
    // The business form, for a renovation of a business the season's map does
    // not show: the sparkle, the renovation's perk gains floating up, and the
    // renovation screen's panel of the business refreshed before the dialog
    // can be closed; then the completion. The character's picture shows only
    // for a character's upgrade.
    void Setup(std::shared_ptr<Business> business, BusinessUpgradePanelItem* panelItem,
               bool isCharacterUpgrade, std::function<void()> completion);

    void HandlePresentationComplete();
    void HandleTap();
    void HandleBackButtonPressed() override;
    bool tapsActive() const { return _tapsActive; }
    const std::shared_ptr<AbstractBusiness>& business() const { return _business; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine CharacterRoutine();
    Engine::Routine BusinessRoutine();
    // The business's icon and its off-season line (its name when it has none).
    void ShowBusiness(const BusinessData* businessData);

    std::shared_ptr<ICharacter> _character;
    std::shared_ptr<AbstractBusiness> _business;
    Engine::Ref<BusinessUpgradePanelItem> _businessUpgradePanelItem;
    std::function<void()> _animationCompleteCallback;
    bool _tapsActive = false;
    Engine::Subscription _tapClick, _continueTap;
};
