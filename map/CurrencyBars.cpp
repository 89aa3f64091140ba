/*
 * Shows a currency's icon, amount and add button, and swaps their look for an event. The shared
 * bar does the work and asks the concrete bar for its currency and its amount text, so the bars
 * differ in formatting and registration. UpdateHud can be called repeatedly to bring the display
 * up to date. ApplyContentLook remembers the original look on its first call and starts from it on
 * each later one.
 */
#include "map/CurrencyBars.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/EventSkin.h"
#include "data/records/UserDataContent.h"
#include "economy/ports/Wallet.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"

using Moorfield::Core::Debug;

namespace {

// Toward zero; amounts beyond the 64-bit range show the range's end.
std::string WholeNumber(double amount) {
    // Infinity and NaN have no whole-number form, and converting them to an integer would be
    // undefined behaviour. CurrencyBar::UpdateHud catches the exception.
    if (!std::isfinite(amount))
        throw std::invalid_argument("amount is not finite");
    // 3.7 becomes "3" and -3.7 becomes "-3".
    const double truncated = std::trunc(amount);
    constexpr double kMax = 9223372036854774784.0;  // the largest double below 2^63
    // The range is tested before the cast, which is undefined for values that do not fit. An
    // amount of 1e19 therefore shows 9223372036854775807.
    if (truncated >= kMax)
        return std::to_string(std::numeric_limits<int64_t>::max());
    if (truncated <= -kMax)
        return std::to_string(std::numeric_limits<int64_t>::min());
    return std::to_string(static_cast<int64_t>(truncated));
}

// The bars share the same six fields, so one template registers them under the given type name and
// their blueprints stay alike.
template <class Bar>
void RegisterBar(const char* name) {
    Engine::Fields::Register<Bar, Engine::SerializableComponent>(
        name, {Engine::Fields::Field("amountText", &Bar::amountText),
               Engine::Fields::Field("iconAnimator", &Bar::iconAnimator),
               Engine::Fields::Field("addButton", &Bar::addButton),
               Engine::Fields::Field("lootTarget", &Bar::lootTarget),
               Engine::Fields::Field("currencyImage", &Bar::currencyImage),
               Engine::Fields::Field("addButtonImage", &Bar::addButtonImage)});
}

// The loaded design data: the art configuration's icons and the event skin's looks.
const DataManager* LoadedData() {
    return DataManager::instance();
}

}  // namespace

void CurrencyBar::UpdateHud() {
    // A bar whose blueprint gives its picture no sprite shows the currency's icon of the art
    // configuration; without one the picture stays hidden rather than a blank box.
    if (Engine::Image* icon = currencyImage.Get(); icon != nullptr && icon->sprite() == nullptr) {
        const DataManager* data = LoadedData();
        const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
        std::shared_ptr<Engine::Sprite> sprite =
            core != nullptr
                ? core->GetCurrencySpriteFromCurrency(currency(), UserDataContent::Permanent, nullptr)
                : nullptr;
        if (sprite != nullptr)
            icon->SetSprite(std::move(sprite));
        // Runs just while the picture has no sprite of its own, so a bar without an icon tries
        // again on the next update and appears once a sprite is found.
        icon->SetEnabled(icon->sprite() != nullptr);
    }
    if (Engine::RichText* text = amountText.Get()) {
        const Wallet* wallet = Wallet::instance();
        // Without a wallet the bar shows zero in its usual format instead of keeping old text.
        const double amount = wallet != nullptr ? wallet->GetCurrencyQuantityWithOffset(currency()) : 0.0;
        // If formatting throws, the error is logged, the previous text stays and the add button
        // below is still updated.
        try {
            text->SetText(AmountText(amount));
        } catch (const std::exception& e) {
            Debug::LogError(std::string("CurrencyBar.UpdateHud: ") + e.what());
        }
    }
    if (Engine::Node* button = addButton.Get()) {
        // With no callback installed the store counts as unlocked and the button shows.
        const bool unlocked = !storeUnlocked || storeUnlocked();
        if (button->activeSelf() != unlocked)
            button->SetActive(unlocked);
    }
}

// Returns true when an override took the interaction, so the caller can leave out its normal
// action.
bool CurrencyBar::TriggerInteractionOverride() {
    if (!_interactionOverride)
        return false;
    // A copy: the override may replace or remove itself.
    const std::function<void()> callback = _interactionOverride;
    callback();
    return true;
}

void CurrencyBar::PlayGlow() {
    if (Engine::Animator* animator = iconAnimator.Get())
        animator->SetTrigger("Glow");
}

// Prefers the explicit target, then the bounds of the amount text. With neither, the result is a
// default rectangle, which callers must expect.
Engine::Rect CurrencyBar::GetLootTargetWorldRect() const {
    if (const Engine::RectTransform* target = lootTarget.Get())
        return target->WorldBounds();
    if (const Engine::RichText* text = amountText.Get())
        if (const auto* rect = text->node()->GetComponent<Engine::RectTransform>())
            return rect->WorldBounds();
    return {};
}

// Applies the look for the given content. For an event whose skin has an alternative currency, the
// icon and text colour come from it, and the add button too if skinAddButton is true. For other
// content the remembered look is put back.
void CurrencyBar::ApplyContentLook(UserDataContent newContent, bool skinAddButton, const char* barName) {
    try {
        Engine::Image* icon = currencyImage.Get();
        Engine::Image* add = addButtonImage.Get();
        Engine::RichText* text = amountText.Get();
        // Captured once, before anything is changed. Taking it again later would store the event
        // look as the bar's own, and the way back would be lost.
        if (!_ownLook)
            _ownLook =
                Look{icon != nullptr ? icon->sprite() : nullptr, add != nullptr ? add->sprite() : nullptr,
                     text != nullptr ? text->color : Engine::Color::White()};
        std::shared_ptr<const Engine::Sprite> currencySprite = _ownLook->currencySprite;
        std::shared_ptr<const Engine::Sprite> addSprite = _ownLook->addButtonSprite;
        Engine::Color color = _ownLook->textColor;
        if (newContent == UserDataContent::TimeLimitedEvent) {
            const DataManager* data = LoadedData();
            const EventSkin* skin = data != nullptr ? data->eventSkin.get() : nullptr;
            const EventSkin::AltCurrencyData* alternative =
                skin != nullptr ? skin->GetAlternativeCurrency(currency()) : nullptr;
            // Without an alternative the pictures stay as they are and the text turns black.
            currencySprite = alternative != nullptr ? alternative->currencySprite() : nullptr;
            addSprite = alternative != nullptr && skinAddButton ? alternative->addButtonSprite() : nullptr;
            color = alternative != nullptr ? alternative->hudTextColor() : Engine::Color{0, 0, 0, 1};
        }
        // A null sprite means leave the picture alone, so the icon and the add button can be
        // skinned independently.
        if (icon != nullptr && currencySprite != nullptr)
            icon->SetSprite(currencySprite);
        if (add != nullptr && addSprite != nullptr)
            add->SetSprite(addSprite);
        if (text != nullptr)
            text->color = color;
    } catch (const std::exception& e) {
        Debug::LogError(std::string(barName) + ".OnContentChangedHandler:\n" + e.what());
    }
}

void CashBar::RegisterType() {
    RegisterBar<CashBar>("CashBar");
}
void ZoltCoinBar::RegisterType() {
    RegisterBar<ZoltCoinBar>("ZoltCoinBar");
}
void LiquorsBar::RegisterType() {
    RegisterBar<LiquorsBar>("LiquorsBar");
}

// Puts the number on the first line and its symbol on a second line at 60% size through rich-text
// tags, so the text field must interpret markup.
std::string CashBar::AmountText(double amount) const {
    return FormattingUtilities::FormatDoubles(amount, true, false, 2, false, false) + "\n<size=60%>" +
           FormattingUtilities::GetSymbol(amount, false) + "</size>";
}

// Shows whole coins without a symbol: 12.9 reads "12", so a fraction is never rounded up to a coin
// the player lacks.
std::string ZoltCoinBar::AmountText(double amount) const {
    return WholeNumber(amount);
}
std::string LiquorsBar::AmountText(double amount) const {
    return WholeNumber(amount);
}
