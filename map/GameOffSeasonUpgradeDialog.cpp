/*
 * Plays the reveal of an off-season upgrade and holds back closing until it has run. Both Setup
 * forms fill in the picture and text at once, then start a coroutine, or go straight to
 * HandlePresentationComplete when there is no business to present. That method is what sets
 * _tapsActive to true, and HandleTap, shared by the two buttons and the back key, closes the
 * dialog only when the flag is set. The coroutines wait, trigger the sparkle, float a gain for
 * each perk type and wait again; the business one also refreshes the renovation panel and ends
 * with the caller's completion.
 */
#include "map/GameOffSeasonUpgradeDialog.h"

#include <utility>

#include "core/Debug.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/IProgressData.h"
#include "economy/business/AbstractBusiness.h"
#include "economy/business/Business.h"
#include "economy/ports/ICharacter.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "map/BusinessUpgradePanelItem.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

// Both buttons lead to the same handler, so a tap beside the continue button closes the dialog
// just as the button does. Each reference may be unset in the blueprint, hence the null tests here
// and below.
void GameOffSeasonUpgradeDialog::Awake() {
    _tapClick = DialogParts::OnClick(_tapArea, [this] { HandleTap(); });
    _continueTap = DialogParts::OnClick(_continueClick, [this] { HandleTap(); });
    if (Engine::Node* button = _continueButton.Get())
        button->SetActive(false);
}

// The click handlers capture a bare this, so both subscriptions are dropped before the base tears
// down; a later click would otherwise reach a destroyed dialog.
void GameOffSeasonUpgradeDialog::OnDestroy() {
    _tapClick = {};
    _continueTap = {};
    DialogBase::OnDestroy();
}

void GameOffSeasonUpgradeDialog::Setup(std::shared_ptr<ICharacter> character) {
    _character = std::move(character);
    // Cleared first because the lookup below is skipped when there is no data or no
    // PlayerBusinesses; a business left from an earlier Setup would then pass the check further
    // down.
    _business.reset();
    _tapsActive = false;
    if (Engine::Node* button = _continueButton.Get())
        button->SetActive(false);
    // Each step falls through to null, so a null character, one without data and one without an
    // upgrade business all end with _business empty.
    const CharacterData* data = _character ? _character->characterData() : nullptr;
    const BusinessData* businessData = data != nullptr ? data->upgradeBusinessData() : nullptr;
    if (businessData != nullptr)
        if (const PlayerBusinesses* businesses = PlayerBusinesses::instance())
            _business = businesses->GetBusinessFromData(*businessData);
    // Takes the data record rather than _business, so the icon and line appear even when the
    // player has no such business.
    ShowBusiness(businessData);
    if (Engine::Node* container = _characterIconContainer.Get())
        container->SetActive(true);
    if (Engine::Image* head = _characterIcon.Get()) {
        // A dynamic_cast of a null pointer gives null, so a missing character ends up here with no
        // sprite.
        auto* upgradeable = dynamic_cast<IUpgradeable*>(_character.get());
        const auto sprite = upgradeable != nullptr ? upgradeable->GetCardSprite() : nullptr;
        head->SetSprite(sprite);
        // White leaves the sprite untinted; alpha 0 hides the image when there is no sprite, which
        // would otherwise show as a plain square.
        head->color = Engine::Color{1, 1, 1, sprite ? 1.0f : 0.0f};
    }
    // Nothing will be played, so taps are unlocked at once; returning without this would leave a
    // dialog that nobody can close.
    if (!_character || _business == nullptr) {
        Debug::LogWarning("[OffSeasonUpgradeDialog] no business of the player for the character's perks");
        HandlePresentationComplete();
        return;
    }
    StartRoutine(CharacterRoutine());
}

// Accepts null data: the icon is then hidden and the line set to an empty text, so nothing from an
// earlier business stays on screen.
void GameOffSeasonUpgradeDialog::ShowBusiness(const BusinessData* businessData) {
    // The business's icon; without one the icon is hidden rather than drawn as a blank square.
    if (Engine::Image* icon = _businessIcon.Get()) {
        const auto sprite = businessData != nullptr ? businessData->iconSprite() : nullptr;
        icon->SetSprite(sprite);
        icon->node()->SetActive(sprite != nullptr);
    }
    // The business's off-season line; a business without one is named instead.
    if (Engine::RichText* line = _businessDialog.Get()) {
        std::string text = businessData != nullptr
                               ? businessData->businessOffSeasonUpgradeDialog().GetLocalized()
                               : std::string();
        if (text.empty() && businessData != nullptr)
            text = businessData->displayName();
        line->SetText(text);
    }
}

void GameOffSeasonUpgradeDialog::Setup(std::shared_ptr<Business> business,
                                       BusinessUpgradePanelItem* panelItem, bool isCharacterUpgrade,
                                       std::function<void()> completion) {
    _business = business;
    // Kept as a Ref because the panel belongs to another screen: if it is gone when the routine
    // gets there, Get() gives null and the refresh step is skipped.
    _businessUpgradePanelItem = Engine::Ref<BusinessUpgradePanelItem>(panelItem);
    _animationCompleteCallback = std::move(completion);
    _tapsActive = false;
    if (Engine::Node* button = _continueButton.Get())
        button->SetActive(false);
    ShowBusiness(business ? business->businessData() : nullptr);
    // The container is only ever hidden in this form; for a character's upgrade it keeps the state
    // it already has.
    if (!isCharacterUpgrade)
        if (Engine::Node* container = _characterIconContainer.Get())
            container->SetActive(false);
    if (!business) {
        Debug::LogWarning("[OffSeasonUpgradeDialog] no business to present");
        HandlePresentationComplete();
        return;
    }
    StartRoutine(BusinessRoutine());
}

// With the default delays the continue button appears after 0.5 + 0.5 + 1.5 = 2.5 seconds when
// there is a panel to refresh, and after 0.5 + 1.5 = 2 seconds when there is none.
Engine::Routine GameOffSeasonUpgradeDialog::BusinessRoutine() {
    // A delay of zero or less skips the yield altogether, so no frame is lost to an empty wait.
    if (_delayBeforeDisplay > 0)
        co_yield Engine::WaitForSeconds{double(_delayBeforeDisplay)};
    if (Engine::Animator* sparkle = _businessSparkleAnimator.Get())
        sparkle->SetTrigger("Sparkle");
    PlayConfiguredSound(&AudioConfigurationData::sparkleEffect);
    // The business is held by this dialog for as long as the routine runs.
    auto* business = dynamic_cast<Business*>(_business.get());
    if (UpgradeFloatingText* floating = _upgradeFloatingText.Get();
        floating != nullptr && business != nullptr)
        for (UpgradePerkType type : business->GetUpgradePerkTypes()) {
            // Run comes before the icon is read, so the alpha follows the sprite present after the
            // call: a perk without one gets a transparent icon. There is no yield inside the loop,
            // so all perk types are started in the same step.
            floating->Run(*business, type, nullptr);
            if (Engine::Image* icon = floating->icon.Get())
                icon->color.a = icon->sprite() != nullptr ? 1.0f : 0.0f;
        }
    // The renovation screen's panel shows the new level before the dialog can close.
    if (BusinessUpgradePanelItem* panel = _businessUpgradePanelItem.Get()) {
        panel->UpdateText();
        panel->Refresh();
        co_yield Engine::WaitForSeconds{kPanelRefreshSeconds};
    }
    if (_delayBeforeClose > 0)
        co_yield Engine::WaitForSeconds{double(_delayBeforeClose)};
    // The callback may close this dialog: it runs last but one.
    const std::function<void()> completion = _animationCompleteCallback;
    // Taps are unlocked before the callback, so a completion that looks at tapsActive() or calls
    // HandleTap finds the presentation finished.
    HandlePresentationComplete();
    // Called through the local copy: a completion that replaces _animationCompleteCallback, for
    // instance by calling Setup again, does not destroy the function while it is running.
    if (completion)
        completion();
}

// The same course without panel or completion: 0.5 + 1.5 = 2 seconds with the default delays. The
// gains are those of the character, not of the business.
Engine::Routine GameOffSeasonUpgradeDialog::CharacterRoutine() {
    if (_delayBeforeDisplay > 0)
        co_yield Engine::WaitForSeconds{double(_delayBeforeDisplay)};
    if (Engine::Animator* sparkle = _businessSparkleAnimator.Get())
        sparkle->SetTrigger("Sparkle");
    PlayConfiguredSound(&AudioConfigurationData::sparkleEffect);
    // The character is held by this dialog for as long as the routine runs.
    if (UpgradeFloatingText* floating = _upgradeFloatingText.Get(); floating != nullptr && _character)
        for (UpgradePerkType type : _character->GetUpgradePerkTypes()) {
            floating->Run(*_character, type, nullptr);
            if (Engine::Image* icon = floating->icon.Get())
                icon->color.a = icon->sprite() != nullptr ? 1.0f : 0.0f;
        }
    if (_delayBeforeClose > 0)
        co_yield Engine::WaitForSeconds{double(_delayBeforeClose)};
    HandlePresentationComplete();
}

// Sets state only, so a repeated call changes nothing.
void GameOffSeasonUpgradeDialog::HandlePresentationComplete() {
    if (Engine::Node* button = _continueButton.Get())
        button->SetActive(true);
    _tapsActive = true;
}

// The isClosed() test keeps a second tap, or a back key following a tap, from calling Close again.
void GameOffSeasonUpgradeDialog::HandleTap() {
    if (_tapsActive && !isClosed())
        Close();
}

// Before the presentation is over the key press is swallowed: HandleTap does nothing and the
// base's handling is not called.
void GameOffSeasonUpgradeDialog::HandleBackButtonPressed() {
    HandleTap();
}

// The function-local static runs the lambda on the first call only, so later calls register
// nothing. The defaults 0.5 and 1.5 repeat the header's initialisers; change both together.
void GameOffSeasonUpgradeDialog::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using D = GameOffSeasonUpgradeDialog;
        F::Register<D, Engine::SerializableComponent>(
            "OffSeasonUpgradeDialog",
            {F::Field("_businessIcon", &D::_businessIcon),
             F::Field("_characterIconContainer", &D::_characterIconContainer),
             F::Field("_characterIcon", &D::_characterIcon), F::Field("_businessDialog", &D::_businessDialog),
             F::Field("_businessSparkleAnimator", &D::_businessSparkleAnimator),
             F::Field("_upgradeFloatingText", &D::_upgradeFloatingText),
             F::Field("_continueButton", &D::_continueButton), F::Field("_tapArea", &D::_tapArea),
             F::Field("_continueClick", &D::_continueClick),
             F::Field("_delayBeforeDisplay", &D::_delayBeforeDisplay, 0.5f),
             F::Field("_delayBeforeClose", &D::_delayBeforeClose, 1.5f)});
        return true;
    }();
    (void)once;
}
