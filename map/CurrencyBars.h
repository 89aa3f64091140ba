#pragma once
// The HUD's three currency bars (cash, ZoltCoins, liquor). Each shows the
// balance the player sees, the stored balance plus the pending display
// offsets of reward presentations, and redraws at once on every balance or
// offset change: there is no count-up of its own. Cash is written in its
// thousands group over the group's long name; ZoltCoins and liquor as whole
// numbers. An amount that cannot be shown (not finite) leaves the text as it
// was and is logged.
//
// A tutorial step or a screen may take over the bar's taps with an
// interaction override; then the bar and its add button run only the
// override. The add button is shown exactly while the store's HUD button may
// be enabled.
//
// Threading: main thread.

#include <functional>
#include <optional>
#include <string>

#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Documents.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "rewards/ports/ILootTarget.h"

namespace Engine {
class Animator;
class Image;
class RectTransform;
class Sprite;
class RichText;
}  // namespace Engine

// What other parts ask of a bar: take over its taps, make its icon glow.
class ICurrencyBar {
public:
    virtual ~ICurrencyBar() = default;
    virtual void SetInteractionOverride(std::function<void()> callback) = 0;
    virtual void PlayGlow() = 0;
};

class CurrencyBar : public Engine::SerializableComponent, public ILootTarget, public ICurrencyBar {
public:
    // --- set in the scene ---
    Engine::ComponentReference<Engine::RichText> amountText;
    Engine::ComponentReference<Engine::Animator> iconAnimator;
    Engine::NodeReference addButton;
    // Where loot sprites land; the amount text's rectangle when unset.
    Engine::ComponentReference<Engine::RectTransform> lootTarget;
    // The currency's picture and the add button's (both optional).
    Engine::ComponentReference<Engine::Image> currencyImage, addButtonImage;

    // Whether the store may be opened from the HUD (installed by the HUD manager).
    std::function<bool()> storeUnlocked;

    virtual UserDataCurrency currency() const = 0;
    // The bar's text for an amount; throws for an amount that cannot be written.
    virtual std::string AmountText(double amount) const = 0;

    // Redraws the amount and shows or hides the add button.
    void UpdateHud();

    void SetInteractionOverride(std::function<void()> callback) override {
        _interactionOverride = std::move(callback);
    }
    // Drops the override (a bar holds one at a time, so any removal empties it).
    void RemoveInteractionOverride() { _interactionOverride = nullptr; }
    bool InteractionOverrideExists() const { return static_cast<bool>(_interactionOverride); }
    // Runs the override when set; true when it ran.
    bool TriggerInteractionOverride();
    // The tap on the bar itself: only an override answers it.
    void OnBarPressed() { TriggerInteractionOverride(); }
    void PlayGlow() override;

    Engine::Rect GetLootTargetWorldRect() const override;
    void OnCollectableItemSpawned() override {}
    void DidCollect() override {}

protected:
    // The event skin's alternative look of the bar's currency in an event
    // (its picture, for cash its add button's, its text colour), else the
    // look the bar had before the first switch. Failures are logged under the
    // bar's name.
    void ApplyContentLook(UserDataContent newContent, bool skinAddButton, const char* barName);

private:
    std::function<void()> _interactionOverride;
    struct Look {
        std::shared_ptr<const Engine::Sprite> currencySprite, addButtonSprite;
        Engine::Color textColor;
    };
    std::optional<Look> _ownLook;
};

class CashBar final : public CurrencyBar {
public:
    static void RegisterType();
    UserDataCurrency currency() const override { return UserDataCurrency::Cash; }
    // "{amount}\n<size=60%>{group name}</size>": rounded down, two decimals from 10,000 on.
    std::string AmountText(double amount) const override;
    void OnContentChangedHandler(UserDataContent newContent) {
        ApplyContentLook(newContent, true, "CashBar");
    }
};

class ZoltCoinBar final : public CurrencyBar {
public:
    static void RegisterType();
    UserDataCurrency currency() const override { return UserDataCurrency::ZoltCoins; }
    std::string AmountText(double amount) const override;
    void DidCollect() override { UpdateHud(); }
};

class LiquorsBar final : public CurrencyBar {
public:
    static void RegisterType();
    UserDataCurrency currency() const override { return UserDataCurrency::Liquor; }
    std::string AmountText(double amount) const override;
    void DidCollect() override { UpdateHud(); }
    void OnContentChangedHandler(UserDataContent newContent) {
        ApplyContentLook(newContent, false, "LiquorsBar");
    }
};
