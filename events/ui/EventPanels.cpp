/*
 * Swaps sprites and toggles visibility of interface parts according to whether the event world or
 * the permanent one is shown. The content mode, event theme and core configuration are read from
 * EventUiSources at each update, so only an image's own sprite and an enabler's contexts are kept
 * between updates. Panels and enablers apply their state once when they come up and again on each
 * content change, until they drop their subscription. Most event art comes straight from the
 * theme, while plain and alternative currency icons go through the core configuration, which is
 * handed the theme too.
 */
#include "events/ui/EventPanels.h"

#include <exception>
#include <string>

#include "core/Debug.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/EventThemeSettings.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "events/ui/EventUiSources.h"

namespace {

// Null both when no theme source is installed and when the source has no theme to give, so callers
// need just one check.
const EventThemeSettings* PanelTheme() {
    const auto& sources = EventUiSources::Installed();
    return sources.theme ? sources.theme() : nullptr;
}

const CoreConfigurationData* PanelCore() {
    const auto& sources = EventUiSources::Installed();
    return sources.core ? sources.core() : nullptr;
}

// The core configuration's icon of a currency in the current content mode.
std::shared_ptr<const Engine::Sprite> PanelCoreIcon(UserDataCurrency currency, bool alternative) {
    const CoreConfigurationData* core = PanelCore();
    if (core == nullptr)
        return nullptr;
    // The mode is the game's current one, even when an enabler asks on behalf of a fixed context
    // of its own. The theme may be null here and is passed on as it is.
    const UserDataContent mode = EventUiSources::Installed().CurrentContent();
    return alternative ? core->GetAltCurrencySpriteFromCurrency(currency, mode, PanelTheme())
                       : core->GetCurrencySpriteFromCurrency(currency, mode, PanelTheme());
}

}  // namespace

// --- theme panels ---

void BaseEventThemePanel::Start() {
    // The image's own sprite must be saved before the first UpdatePanel, which may overwrite it.
    // Saved later, the event art would be taken for the unthemed sprite and shown outside the
    // event as well.
    _themePanelImage = node() != nullptr ? node()->GetComponent<Engine::Image>() : nullptr;
    if (Engine::Image* image = _themePanelImage.Get())
        _unthemedSprite = image->sprite();
    const auto& sources = EventUiSources::Installed();
    if (auto* changed = sources.contentChanged ? sources.contentChanged() : nullptr)
        _contentChanged = changed->Subscribe([this](UserDataContent, UserDataContent) {
            // An exception is logged here and goes no further, so a failing panel does not disturb
            // whoever raised the content change. The direct call at the end of Start has no such
            // guard.
            try {
                UpdatePanel();
            } catch (const std::exception& error) {
                Moorfield::Core::Debug::LogError(std::string("EventThemePanel.HandleContentModeChanged:\n") +
                                                 error.what());
            }
        });
    UpdatePanel();
}

// The handler holds a bare this pointer, so the subscription has to end before the panel is gone.
void BaseEventThemePanel::OnDestroy() {
    _contentChanged.Reset();
}

void BaseEventThemePanel::UpdatePanel() {
    Engine::Image* image = _themePanelImage.Get();
    if (image == nullptr)
        return;
    if (EventUiSources::Installed().CurrentContent() != UserDataContent::TimeLimitedEvent &&
        !_alwaysShowEventPanel) {
        // Reached only outside the event world with _alwaysShowEventPanel off. With the flag on,
        // the themed branch below runs in both modes.
        image->SetSprite(_unthemedSprite);
        return;
    }
    const EventThemeSettings* theme = PanelTheme();
    // Without a theme, or with one that lacks this art, the image gets a null sprite. It does not
    // fall back to _unthemedSprite.
    image->SetSprite(theme != nullptr ? ThemedPanel(*theme) : nullptr);
}

std::shared_ptr<const Engine::Sprite> EventThemePanel::ThemedPanel(const EventThemeSettings& theme) const {
    return theme.panelSprite();
}

// Same hook as in EventThemePanel, with the theme's base panel art in place of its panel sprite.
// The choice of when to show it stays in UpdatePanel.
std::shared_ptr<const Engine::Sprite> EventBaseThemePanel::ThemedPanel(
    const EventThemeSettings& theme) const {
    return theme.baseThemePanel();
}

// --- the content-specific enabler ---

std::shared_ptr<const Engine::Sprite> ContentSpecificEnabler::SpriteFor(ContentObjectType type) {
    const EventThemeSettings* theme = PanelTheme();
    // Takes a pointer to one of the theme's currency getters, so the crate and promo cases share a
    // single null check. For example, CashCrateIcon calls GetCrateCurrencySpriteFromCurrency(Cash)
    // on the theme, or yields null without one.
    const auto themed = [theme](auto member,
                                UserDataCurrency currency) -> std::shared_ptr<const Engine::Sprite> {
        return theme != nullptr ? (theme->*member)(currency) : nullptr;
    };
    switch (type) {
        case ContentObjectType::CardCorners:
            return theme != nullptr ? theme->cardCorners() : nullptr;
        case ContentObjectType::RarityBacking:
            return theme != nullptr ? theme->rarityBacking() : nullptr;
        case ContentObjectType::CashIcon:
            return PanelCoreIcon(UserDataCurrency::Cash, false);
        case ContentObjectType::CashAltIcon:
            return PanelCoreIcon(UserDataCurrency::Cash, true);
        case ContentObjectType::CashCrateIcon:
            return themed(&EventThemeSettings::GetCrateCurrencySpriteFromCurrency, UserDataCurrency::Cash);
        case ContentObjectType::CashPromoIcon:
            return themed(&EventThemeSettings::GetPromoCurrencySpriteFromCurrency, UserDataCurrency::Cash);
        case ContentObjectType::LiquorIcon:
            return PanelCoreIcon(UserDataCurrency::Liquor, false);
        case ContentObjectType::LiquorAltIcon:
            return PanelCoreIcon(UserDataCurrency::Liquor, true);
        case ContentObjectType::LiquorCrateIcon:
            return themed(&EventThemeSettings::GetCrateCurrencySpriteFromCurrency, UserDataCurrency::Liquor);
        case ContentObjectType::LiquorPromoIcon:
            return themed(&EventThemeSettings::GetPromoCurrencySpriteFromCurrency, UserDataCurrency::Liquor);
        case ContentObjectType::ZoltCoinsIcon:
            return PanelCoreIcon(UserDataCurrency::ZoltCoins, false);
        case ContentObjectType::ZoltCoinsAltIcon:
            return PanelCoreIcon(UserDataCurrency::ZoltCoins, true);
        case ContentObjectType::ZoltCoinsCrateIcon:
            return themed(&EventThemeSettings::GetCrateCurrencySpriteFromCurrency,
                          UserDataCurrency::ZoltCoins);
        case ContentObjectType::ZoltCoinsPromoIcon:
            return themed(&EventThemeSettings::GetPromoCurrencySpriteFromCurrency,
                          UserDataCurrency::ZoltCoins);
        // None and unlisted values end here. UpdateState reads null as "keep the sprite the image
        // has".
        default:
            return nullptr;
    }
}

void ContentSpecificEnabler::OnEnable() {
    const auto& sources = EventUiSources::Installed();
    // Subscribing comes before the first update, and OnDisable drops the subscription. Each enable
    // therefore reads the mode afresh, which makes up for changes that came while the component
    // was disabled.
    if (auto* changed = sources.contentChanged ? sources.contentChanged() : nullptr)
        _contentChanged = changed->Subscribe([this](UserDataContent, UserDataContent) { UpdateState(); });
    UpdateState();
}

void ContentSpecificEnabler::OnDisable() {
    _contentChanged.Reset();
}

void ContentSpecificEnabler::OnDestroy() {
    _contentChanged.Reset();
}

void ContentSpecificEnabler::SetContextAndUpdateState(UserDataContent context) {
    // The fixed context outlasts this call: later content changes still run UpdateState, but it
    // goes on using this value until another is set.
    _explicitDisplayContext = int32_t(context);
    UpdateState();
}

void ContentSpecificEnabler::SetShown(bool shown) {
    Engine::Image* image = _image.Get();
    // With no image to switch, or with children that must vanish too, the whole node is toggled.
    // Otherwise only the image is, and the node stays active. The caller must have made sure that
    // node() is not null.
    if (image == nullptr || node()->childCount() > 0)
        node()->SetActive(shown);
    else
        image->SetEnabled(shown);
}

void ContentSpecificEnabler::UpdateState() {
    const auto& sources = EventUiSources::Installed();
    const int32_t context =
        _explicitDisplayContext != -1 ? _explicitDisplayContext : int32_t(sources.CurrentContent());
    // Recorded before the checks below, so the field is up to date even when there is no current
    // user and nothing else changes.
    _displayContext = context;
    if (!sources.hasCurrentUser || !sources.hasCurrentUser() || node() == nullptr)
        return;
    // The two enums are compared by number, so AllowedContentType must keep the same values as
    // UserDataContent. An enabler set to TimeLimitedEvent (1) is hidden in context 0, while All
    // (-1) skips the test.
    if (_allowedContent != AllowedContentType::All && int32_t(_allowedContent) != context) {
        SetShown(false);
        return;
    }
    SetShown(true);
    if (context != int32_t(UserDataContent::TimeLimitedEvent))
        return;
    // The art goes to the image on this very node. The _image reference serves only SetShown and
    // may name another one.
    Engine::Image* own = node()->GetComponent<Engine::Image>();
    if (own == nullptr)
        return;
    if (auto sprite = SpriteFor(_objectType))
        own->SetSprite(sprite);
}

// --- the currency display ---

void EventCurrencyDisplay::Start() {
    Engine::Image* image = node() != nullptr ? node()->GetComponent<Engine::Image>() : nullptr;
    if (image == nullptr)
        return;
    // No icon leaves the sprite already on the image. Nothing here listens for content changes, so
    // the icon stays that of the mode at start.
    if (auto icon = PanelCoreIcon(_currency, _useAltImage))
        image->SetSprite(icon);
}

void BaseEventThemePanel::RegisterTypes() {
    // The static's initialiser runs once, so repeated calls register nothing twice. This one call
    // also covers the enabler and the currency display, which have no RegisterTypes of their own.
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<BaseEventThemePanel, Engine::SerializableComponent>(
            "BaseEventThemePanel",
            {Fields::Field("_alwaysShowEventPanel", &BaseEventThemePanel::_alwaysShowEventPanel),
             Fields::Field("_unthemedColor", &BaseEventThemePanel::_unthemedColor, Engine::Color::White())});
        Fields::Register<EventThemePanel, BaseEventThemePanel>("EventThemePanel", {});
        Fields::Register<EventBaseThemePanel, BaseEventThemePanel>("EventBaseThemePanel", {});
        using E = ContentSpecificEnabler;
        // The defaults repeat the member initialisers in the header, and the two should be changed
        // together. The -1 of _explicitDisplayContext is what makes a new enabler follow the
        // content mode.
        Fields::Register<E, Engine::SerializableComponent>(
            "ContentSpecificEnabler",
            {Fields::Field("_allowedContent", &E::_allowedContent, E::AllowedContentType::All),
             Fields::Field("_objectType", &E::_objectType, E::ContentObjectType::None),
             Fields::Field("_image", &E::_image), Fields::Field("_displayContext", &E::_displayContext, -1),
             Fields::Field("_explicitDisplayContext", &E::_explicitDisplayContext, -1)});
        Fields::Register<EventCurrencyDisplay, Engine::SerializableComponent>(
            "EventCurrencyDisplay",
            {Fields::Field("_currency", &EventCurrencyDisplay::_currency, UserDataCurrency::None),
             Fields::Field("_useAltImage", &EventCurrencyDisplay::_useAltImage)});
        return true;
    }();
    (void)once;
}
