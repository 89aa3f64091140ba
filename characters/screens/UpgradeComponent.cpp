/*
 * Draws the upgrade section from an UpgradeInfo and forwards button presses to an action supplied
 * from outside. Setup keeps the info, then fills the title, the costs and the button from that
 * kept copy, so UpdateButton can later be called alone and still know which resources suffice. The
 * click subscription made in Awake calls OnPressed, which runs whatever action was stored last. No
 * decision about what a press means is taken here.
 */
#include "characters/screens/UpgradeComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "assets/AssetManager.h"
#include "characters/CharacterTexts.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CostRecords.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

namespace {

void SetShown(const Engine::NodeReference& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

const UILocalizationSettings* Texts() {
    const DataManager* data = DataManager::instance();
    return data != nullptr ? data->uiLocalizationSettings() : nullptr;
}

}  // namespace

std::string UpgradeComponent::HexRGB(const Engine::Color& colour) {
    const auto channel = [](float value) {
        // The finite test comes first because clamp passes NaN through and lround has no defined
        // result for it. An infinite channel therefore becomes 0, not 255. For a normal value, 0.5
        // gives 127.5, which rounds to 128 and prints as 80.
        const float clamped = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
        return int(std::lround(clamped * 255.0f));
    };
    // Six digits and the terminating zero need seven characters. The clamp above keeps each
    // channel at two digits, so the text is never cut.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(colour.r), channel(colour.g), channel(colour.b));
    return hex;
}

// Only the owned count is coloured. Owning 3 of 10 with pure red puts the 3 inside a colour tag of
// FF0000 and leaves "/10" plain; with enough set, 12 of 10 is simply "12/10".
std::string UpgradeComponent::CardsText(int32_t owned, int32_t required, bool enough,
                                        const Engine::Color& colour) {
    const std::string open = enough ? std::string() : "<color=#" + HexRGB(colour) + ">";
    const std::string close = enough ? std::string() : std::string("</color>");
    return open + std::to_string(owned) + close + "/" + std::to_string(required);
}

void UpgradeComponent::Awake() {
    _click = DialogParts::OnClick(button, [this] { OnPressed(); });
}

// Dropping the action also releases what it captured, and resetting the subscription ends the
// click's route to this component.
void UpgradeComponent::OnDestroy() {
    _onButtonPressed = nullptr;
    _click = {};
}

// The info must be stored first: both FillRequiredResources and UpdateButton read _upgradeInfo,
// not the argument. The false passed on means a normal setup also takes back the look of a free
// upgrade.
void UpgradeComponent::Setup(const UpgradeInfo& info, std::function<void()> onPressed) {
    _upgradeInfo = info;
    DialogParts::SetLabel(upgradeTitle, _upgradeInfo.UpdateTitleText);
    FillRequiredResources();
    UpdateButton(false, std::move(onPressed));
}

// The cost's concrete type decides what is counted, cards or shards. With neither type, or a null
// cost, both amounts stay 0 and the labels are still written.
void UpgradeComponent::FillRequiredResources() {
    int32_t required = 0;
    double liquor = 0;
    if (const auto* card = dynamic_cast<const UpgradeCosts*>(_upgradeInfo.UpgradeCosts.get())) {
        required = card->cards();
        liquor = card->liquor();
    } else if (const auto* shard = dynamic_cast<const ShardUpgradeCosts*>(_upgradeInfo.UpgradeCosts.get())) {
        required = shard->shards();
        liquor = shard->liquor();
    }
    DialogParts::SetLabel(numberOfRequiredCardsText,
                          CardsText(_upgradeInfo.NumberOfOwnedCardsByUser, required, _upgradeInfo.EnoughCards,
                                    notEnoughResourceTextColor));

    std::string amount;
    try {
        // A formatting failure is logged and leaves the amount empty, so the rest of the section
        // and the button are still set up.
        amount = FormattingUtilities::FormatDoubles(liquor, true, true, 2, true, false);
    } catch (const std::exception& error) {
        Debug::LogError(std::string("[UpgradeComponentManager] the liquor cost cannot be written: ") +
                        error.what());
    }
    if (!_upgradeInfo.EnoughLiquors)
        amount = "<color=#" + HexRGB(notEnoughResourceTextColor) + ">" + amount + "</color>";
    DialogParts::SetLabel(numberOfRequiredBudsText, amount);

    if (Engine::Image* icon = budsIcon.Get())
        if (const DataManager* data = DataManager::instance())
            if (const CoreConfigurationData* core = data->coreConfigurationData())
                icon->SetSprite(core->GetCurrencySpriteFromCurrency(UserDataCurrency::Liquor,
                                                                    data->contentMode(), nullptr));
}

void UpgradeComponent::UpdateButton(bool isFree, std::function<void()> onPressed) {
    // Exactly one of the two backgrounds is asked to show. Yellow means the upgrade is free or
    // both cards and liquor suffice; cash plays no part in the colour.
    const bool yellow = isFree || (_upgradeInfo.EnoughCards && _upgradeInfo.EnoughLiquors);
    SetShown(yellowButtonBackground, yellow);
    SetShown(greenButtonBackground, !yellow);
    if (const UILocalizationSettings* texts = Texts())
        DialogParts::SetLabel(buttonText, isFree
                                              ? texts->Get(CharacterTexts::upgradeButtonFree).GetLocalized()
                                              : texts->Get(CharacterTexts::upgrade).GetLocalized());
    // The button is enabled even when resources are short, since the press then explains or sells
    // what is missing. This also undoes the disabling done by the handler when an upgrade starts.
    if (Engine::Button* target = button.Get())
        target->SetInteractable(true);
    _onButtonPressed = std::move(onPressed);
}

void UpgradeComponent::ToggleRequiredResourceContainer(bool isFree) {
    SetShown(requiredResourceContainer, !isFree);
}

void UpgradeComponent::OnPressed() {
    // A copy: the action may refresh this section, which replaces the kept one.
    const std::function<void()> action = _onButtonPressed;
    if (action)
        action();
}

void UpgradeComponent::RegisterType() {
    // The static initialiser runs once, so repeated calls register the type a single time.
    static const bool once = [] {
        using F = Engine::Fields;
        using C = UpgradeComponent;
        F::Register<C, Engine::SerializableComponent>(
            "UpgradeComponent", {F::Field("upgradeTitle", &C::upgradeTitle),
                                 F::Field("requiredResourceContainer", &C::requiredResourceContainer),
                                 F::Field("notEnoughResourceTextColor", &C::notEnoughResourceTextColor,
                                          Engine::Color{1, 0, 0, 1}),
                                 F::Field("numberOfRequiredCardsText", &C::numberOfRequiredCardsText),
                                 F::Field("numberOfRequiredBudsText", &C::numberOfRequiredBudsText),
                                 F::Field("budsIcon", &C::budsIcon), F::Field("button", &C::button),
                                 F::Field("buttonText", &C::buttonText),
                                 F::Field("greenButtonBackground", &C::greenButtonBackground),
                                 F::Field("yellowButtonBackground", &C::yellowButtonBackground)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
