/*
 * Tells the player that cards of an item, or a currency, are lacking. The two Setup overloads
 * share the same labels and images: each records its subject, clears the other's, and sets texts
 * and visible parts, so one dialog can be set up again for the other kind. Both reach the game
 * data through small lookups that give null or a fallback when it is absent.
 */
#include "characters/screens/NotEnoughCurrencyDialog.h"

#include <string>

#include "characters/CharacterTexts.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/DataTexts.h"
#include "data/records/IProgressData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CharacterData.h"
#include "engine/Fields.h"
#include "player/ports/ContentMode.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen {

namespace {

// Sets the node's active state; a reference that resolves to nothing is skipped, so callers need
// no test.
void SetShown(const Engine::NodeReference& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

// For a component reference, the node that carries the component is switched, not the component
// itself.
template <class T>
void SetShown(const Engine::ComponentReference<T>& part, bool shown) {
    if (T* target = part.Get())
        target->node()->SetActive(shown);
}

const DataManager* Data() {
    return DataManager::instance();
}

const UILocalizationSettings* Texts() {
    const DataManager* data = Data();
    return data != nullptr ? data->uiLocalizationSettings() : nullptr;
}

const CoreConfigurationData* Core() {
    const DataManager* data = Data();
    return data != nullptr ? data->coreConfigurationData() : nullptr;
}

// The content mode the game data answers by; None without it.
UserDataContent DataContent() {
    const DataManager* data = Data();
    return data != nullptr ? data->contentMode() : UserDataContent::None;
}

// Asks the ContentMode object and falls back to Permanent, whereas DataContent asks the game data
// and falls back to None, so the two are not interchangeable.
UserDataContent CurrentContent() {
    const ContentMode* mode = ContentMode::instance();
    return mode != nullptr ? mode->contentMode() : UserDataContent::Permanent;
}

// True only for a repeater whose shard type is Generic. The cast is tested first because an item
// that is no AbstractCharacterData has no _shardType to read.
bool IsGenericShardRepeater(const IProgressData& data) {
    const auto* character = dynamic_cast<const AbstractCharacterData*>(&data);
    return character != nullptr && data.GetAssociatedUpgradeableType() == UpgradeableType::Repeater &&
           character->_shardType == ShardData::RewardType::Generic;
}

}  // namespace

NotEnoughCurrencyDialog::NotEnoughCurrencyDialog() {
    // Assigned in the body because an inherited member cannot be named in this class's initializer
    // list.
    dialogLayer = 2;
}

void NotEnoughCurrencyDialog::Awake() {
    _okayClick = DialogParts::OnClick(_okayButton, [this] { HandleCloseButtonPress(); });
}

// The item is kept as a plain pointer without ownership, and shownData() hands it out later, so it
// must live as long as anyone reads it there.
void NotEnoughCurrencyDialog::Setup(const IProgressData* progressData) {
    _currency.reset();
    _data = progressData;
    const UILocalizationSettings* texts = Texts();
    if (texts != nullptr)
        DialogParts::SetLabel(_titleText, texts->Get(CharacterTexts::notEnoughCardsTitle).GetLocalized());
    // Shown first because an earlier Setup with null may have hidden it.
    SetShown(_content, true);
    if (progressData == nullptr) {
        SetShown(_content, false);
        Debug::Log("progressData is null for NotEnoughCurrencyDialog");
    } else {
        // A generic-shard repeater shows the shard icon alone; another repeater shows the type
        // icon, backing and card; any other item shows backing and card without the type icon.
        const bool generic = IsGenericShardRepeater(*progressData);
        const bool repeater = progressData->GetAssociatedUpgradeableType() == UpgradeableType::Repeater;
        SetShown(_shardIcon, generic);
        SetShown(_typeIcon, repeater && !generic);
        SetShown(_cardBacking, !generic);
        SetShown(_cardIcon, !generic);
        if (!generic) {
            if (Engine::Image* icon = _cardIcon.Get())
                icon->SetSprite(progressData->GetDisplayIcon());
            if (Engine::Image* backing = _cardBacking.Get())
                if (const CoreConfigurationData* core = Core()) {
                    // A throwing backing lookup is caught here so that the description and the
                    // okay label below are still written. The backing then keeps the sprite it
                    // had.
                    try {
                        backing->SetSprite(core->GetCardBackingMiniForRarity(
                            progressData->GetAssociatedUpgradeableType(), progressData->GetRarity(),
                            CurrentContent(), nullptr));
                    } catch (const std::exception& error) {
                        Debug::LogError(std::string("[NotEnoughCurrencyDialog] no card backing: ") +
                                        error.what());
                    }
                }
        }
    }
    // Outside the branch above, so these labels are written for a null item too.
    if (texts != nullptr) {
        DialogParts::SetLabel(_descriptionText,
                              texts->Get(CharacterTexts::notEnoughCardsDescription).GetLocalized());
        DialogParts::SetLabel(_okayButtonText, texts->Get(DataTexts::okButton).GetLocalized());
    }
}

void NotEnoughCurrencyDialog::Setup(UserDataCurrency currency) {
    _currency = currency;
    _data = nullptr;
    const UILocalizationSettings* texts = Texts();
    const CoreConfigurationData* core = Core();
    // Stays empty without the core configuration, and the texts are then formatted with an empty
    // name.
    std::string name;
    if (core != nullptr)
        name = core->GetCurrencyNameFromCurrency(currency, CurrentContent(), nullptr, texts);
    if (texts != nullptr) {
        DialogParts::SetLabel(_titleText,
                              texts->Get(CharacterTexts::NotEnoughSoftCurrencyTitle).FormatLocalized(name));
        DialogParts::SetLabel(
            _descriptionText,
            texts->Get(CharacterTexts::NotEnoughSoftCurrencyDescription).FormatLocalized(name));
        DialogParts::SetLabel(_okayButtonText, texts->Get(DataTexts::okButton).GetLocalized());
    }
    // The parts that the item overload switches are all set again here, so nothing remains of an
    // earlier item, such as a shard icon or hidden content.
    SetShown(_content, true);
    SetShown(_typeIcon, false);
    SetShown(_shardIcon, false);
    SetShown(_cardIcon, true);
    // Without the core configuration the sprite is set to null, so an item's picture from an
    // earlier Setup does not stand in for the currency.
    if (Engine::Image* icon = _cardIcon.Get())
        icon->SetSprite(core != nullptr
                            ? core->GetCurrencySpriteFromCurrency(currency, DataContent(), nullptr)
                            : nullptr);
    SetShown(_cardBacking, false);
}

void NotEnoughCurrencyDialog::RegisterType() {
    // The initializer runs on the first call only; later calls find the type registered.
    static const bool once = [] {
        using F = Engine::Fields;
        using D = NotEnoughCurrencyDialog;
        F::Register<D, Engine::SerializableComponent>(
            "NotEnoughCurrencyDialog",
            {F::Field("_titleText", &D::_titleText), F::Field("_content", &D::_content),
             F::Field("_cardBacking", &D::_cardBacking), F::Field("_cardIcon", &D::_cardIcon),
             F::Field("_shardIcon", &D::_shardIcon), F::Field("_typeIcon", &D::_typeIcon),
             F::Field("_descriptionText", &D::_descriptionText),
             F::Field("_okayButtonText", &D::_okayButtonText), F::Field("_okayButton", &D::_okayButton)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen
