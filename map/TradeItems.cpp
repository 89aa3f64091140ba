/*
 * Fills two kinds of trade item views from data handed in by the caller. Each Setup works out
 * texts and pictures from the sources, replacing a missing source with an empty text or no
 * picture, and passes them to the small helpers, which skip references the blueprint left unset.
 * Nothing is remembered between calls, so a view can be set up again with other values.
 */
#include "map/TradeItems.h"

#include <string>

#include "characters/CharacterTexts.h"
#include "characters/cards/CardText.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/EventSkin.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/Wallet.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "rewards/records/CrateData.h"

namespace {

void SetText(const Engine::ComponentReference<Engine::RichText>& label, const std::string& text) {
    if (Engine::RichText* shown = label.Get())
        shown->SetText(text);
}

// A picture on an image, which shows only with one.
void SetPicture(const Engine::ComponentReference<Engine::Image>& image,
                std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* shown = image.Get()) {
        // The alpha must be worked out before the sprite is moved on the next line; afterwards the
        // pointer would be null and the picture would always be transparent. Setting the full
        // colour also undoes the zero alpha of an earlier call without a sprite.
        shown->color = Engine::Color{1, 1, 1, sprite != nullptr ? 1.0f : 0.0f};
        shown->SetSprite(std::move(sprite));
        shown->preserveAspect = true;
    }
}

void SetShown(Engine::Node* node, bool shown) {
    if (node != nullptr)
        node->SetActive(shown);
}

}  // namespace

void CurrencyTradeItem::Setup(UserDataCurrency currency, double amount, bool rewardView,
                              const TradeItemSources& sources) {
    const UserDataContent mode = sources.content;
    const DataManager* data = sources.data;
    // The lookups form a chain in which each link may be null. With no data at all the title is
    // empty and both icons are transparent, yet the amount is still written, as it needs no
    // source.
    const EventSkin* skin = data != nullptr ? data->eventSkin.get() : nullptr;
    const EventThemeSettings* theme = skin != nullptr ? skin->themeSettings() : nullptr;
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;

    SetText(_title, texts != nullptr ? texts->GetCurrencyString(currency, mode, skin) : std::string());
    const std::shared_ptr<Engine::Sprite> sprite =
        core != nullptr ? core->GetCurrencySpriteFromCurrency(currency, mode, theme) : nullptr;
    SetPicture(_icon, sprite);
    SetPicture(_smallIcon, sprite);
    SetText(_givesAmount, CardText::CurrencyAmount(amount, 3));

    // Visibility is set in both directions, so a view last used as a reward view gets its bar,
    // label and balance back when it is set up as a normal one.
    SetShown(_youHaveBar.Get(), !rewardView);
    if (Engine::RichText* label = _youHaveLabel.Get())
        SetShown(label->node(), !rewardView);
    if (Engine::RichText* balance = _youHaveAmount.Get())
        SetShown(balance->node(), !rewardView);
    if (rewardView)
        return;
    SetText(_youHaveLabel, texts != nullptr
                               ? texts->Get(CharacterTexts::tradeDialogYouHaveText).GetLocalized()
                               : std::string());
    const Wallet* wallet = sources.wallet;
    // Without a wallet the balance reads as an amount of 0 rather than staying blank.
    SetText(_youHaveAmount,
            CardText::CurrencyAmount(wallet != nullptr ? wallet->GetCurrencyQuantity(currency) : 0, 3));
}

void CrateTradeItem::Setup(const std::shared_ptr<CrateData>& crate, const TradeItemSources& sources) {
    const DataManager* data = sources.data;
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    SetText(_title, crate != nullptr ? crate->displayName() : std::string());
    // The picture needs both the crate, for its art type, and the configuration that maps the type
    // to an icon.
    SetPicture(_crateImage, crate != nullptr && core != nullptr
                                ? core->GetChestIconForType(crate->crateArtType(), true)
                                : nullptr);
}

void CurrencyTradeItem::RegisterType() {
    // The static's initializer runs on the first call alone, so repeated calls do not register the
    // type twice.
    static const bool once = [] {
        using F = Engine::Fields;
        using D = CurrencyTradeItem;
        F::Register<D, Engine::SerializableComponent>(
            "CurrencyTradeItem",
            {F::Field("_title", &D::_title), F::Field("_icon", &D::_icon),
             F::Field("_smallIcon", &D::_smallIcon), F::Field("_givesAmount", &D::_givesAmount),
             F::Field("_youHaveLabel", &D::_youHaveLabel), F::Field("_youHaveAmount", &D::_youHaveAmount),
             F::Field("_youHaveBar", &D::_youHaveBar)});
        return true;
    }();
    (void)once;
}

void CrateTradeItem::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        using D = CrateTradeItem;
        F::Register<D, Engine::SerializableComponent>(
            "CrateTradeItem", {F::Field("_title", &D::_title), F::Field("_crateImage", &D::_crateImage)});
        return true;
    }();
    (void)once;
}
