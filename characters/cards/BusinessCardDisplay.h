#pragma once
// BusinessCardDisplay: the card of a business: its icon, the businesses'
// card backing and its card count toward the next renovation (a bar hidden
// while the player does not own the business). It redraws when the
// business upgrades and when liquor or cards change; it has no badges.
//
// A press plays the open-menu sound and hands the player's business to the
// listener; it raises no click event. The listener may destroy the card.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "characters/cards/UpgradableCardDisplay.h"
#include "characters/ports/ICardDisplay.h"
#include "engine/Event.h"

class BusinessData;
class IUpgradeable;

class BusinessCardDisplay : public UpgradableCardDisplay, public ICardDisplay {
public:
    using PressListener = std::function<void(std::shared_ptr<IUpgradeable>)>;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _businessIcon;

    using UpgradableCardDisplay::Setup;
    // Display mode PROGRESS_BAR, the current content mode.
    void Setup(std::shared_ptr<IProgressData> data) override;
    void Setup(std::shared_ptr<IProgressData> data, UserDataContent contentMode);
    void Setup(std::shared_ptr<IProgressData> data, CardProgressDisplayMode displayMode,
               UserDataContent contentMode) override;
    void Cleanup() override;
    void Refresh() override { UpdateCardCountWidget(); }
    void OnScreenEnter() override { UpdateCardCountWidget(); }
    void SetAffordableNotificationState(bool) override {}
    void SetNewNotificationState(bool) override {}
    void SetCardPressedListener(PressListener listener) { _onCardPressed = std::move(listener); }
    void HandleCardPressed() override;
    void DisplayCardCountOffset(int32_t offset) override;

    const std::shared_ptr<IUpgradeable>& business() const { return _business; }

    static void RegisterType();

protected:
    void OnDestroy() override;
    std::shared_ptr<Engine::Sprite> GetBackingImage(UserDataContent contentMode) override;
    void UpdateCardCountWidget() override;
    float GetProgressValue() override;
    int32_t GetCardLevel() override;
    int32_t GetNumberOfOwnedCards() override;
    int32_t GetTotalRequiredCards() override;
    bool ShouldShowProgressBarCompleteLocalization() override;

    std::shared_ptr<BusinessData> _businessData;
    std::shared_ptr<IUpgradeable> _business;
    PressListener _onCardPressed;

private:
    Engine::Subscription _upgraded;
    Engine::Subscription _liquors;
    Engine::Subscription _cards;
};

// Presses do nothing.
class NonInteractableBusinessCardDisplay : public BusinessCardDisplay {
public:
    void HandleCardPressed() override {}
    static void RegisterType();
};
