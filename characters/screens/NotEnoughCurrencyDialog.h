#pragma once
// NotEnoughCurrencyDialog (lookup key "NotEnoughCurrencyDialog"): tells the
// player that cards of an item (its card, or the generic shard for a repeater
// upgraded with generic shards), or a currency, are missing.
//
// Threading: main thread.

#include <optional>

#include "data/records/UserDataCurrency.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class IProgressData;

namespace Features::Screens::CharacterScreen {

class NotEnoughCurrencyDialog : public DialogBase {
public:
    static constexpr const char* kLookupKey = "NotEnoughCurrencyDialog";

    NotEnoughCurrencyDialog();

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText;
    Engine::NodeReference _content;
    Engine::ComponentReference<Engine::Image> _cardBacking, _cardIcon;
    Engine::NodeReference _shardIcon, _typeIcon;
    Engine::ComponentReference<Engine::RichText> _descriptionText, _okayButtonText;
    Engine::ComponentReference<Engine::Button> _okayButton;

    // Missing cards of the item (none: no card is shown).
    void Setup(const IProgressData* progressData);
    // A missing currency.
    void Setup(UserDataCurrency currency);

    // What the dialog was last set up for, for the program's console and tests.
    std::optional<UserDataCurrency> shownCurrency() const { return _currency; }
    const IProgressData* shownData() const { return _data; }

    static void RegisterType();

protected:
    void Awake() override;

private:
    std::optional<UserDataCurrency> _currency;
    const IProgressData* _data = nullptr;
    Engine::Subscription _okayClick;
};

}  // namespace Features::Screens::CharacterScreen
