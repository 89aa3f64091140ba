/*
 * Fills the two character slots of a business panel and their trade bubbles. Setup stores the
 * business and listens for the end of trades; UpdateCharacterDisplay then decides for each slot
 * whether a character is shown, and ShowTrade lights the bubble of the one the current trade
 * wants. The slots follow the order of the business's associated characters, so index 0 or 1 means
 * the same character in the images, bubbles, taps and assigned data. Setup must run before the
 * other two, since they find the characters through the stored business.
 */
#include "map/MapPanelCharacters.h"

#include "characters/screens/CostumeSelectorDialog.h"
#include "data/DataManager.h"
#include "economy/business/Business.h"
#include "economy/ports/PlayerTrades.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/TradeData.h"
#include "economy/records/TradeState.h"
#include "economy/trades/TradeService.h"
#include "map/TradeBubble.h"
#include "map/TradingDialog.h"
#include "player/ports/ContentMode.h"
#include "player/ports/PlayerCollection.h"
#include "ui/ports/ScreenManager.h"

namespace {

void SetActiveMapPanelCharacters(Engine::Node* node, bool active) {
    if (node != nullptr && node->activeSelf() != active)
        node->SetActive(active);
}

}  // namespace

MapPanelCharacters::~MapPanelCharacters() = default;

// Null when there is no data manager, business or business data. The list belongs to the data
// manager, so callers only read it.
const std::vector<std::shared_ptr<CharacterData>>* MapPanelCharacters::Associated() const {
    const DataManager* data = DataManager::instance();
    const BusinessData* business = business_ ? business_->businessData() : nullptr;
    return data && business ? data->GetAssociatedCharacters(business) : nullptr;
}

void MapPanelCharacters::Setup(std::shared_ptr<Business> business, TradeService* trades) {
    // The business is stored first because ShowTrade looks up its characters through it.
    business_ = std::move(business);
    HideTrade();
    // A trade that was already running raises no new event for this panel, so its bubble is
    // brought up here.
    if (TradeBubble::CurrentTrade() != nullptr)
        ShowTrade();
    // Dropping the old subscriptions keeps a second Setup from reacting twice to one trade.
    trades_.clear();
    if (trades != nullptr) {
        trades_.push_back(trades->onTradeComplete.Subscribe([this] { HideTrade(); }));
        trades_.push_back(trades->onTradeCancelled.Subscribe([this] { HideTrade(); }));
    }
}

void MapPanelCharacters::HideTrade() {
    for (int32_t i = 0; i < 2; ++i) {
        // Replacing the subscription with an empty one ends the tap listener even when the bubble
        // itself is missing.
        bubbleTaps_[i] = Engine::Subscription();
        if (Engine::Button* bubble = Bubble(i))
            SetActiveMapPanelCharacters(bubble->node(), false);
    }
}

void MapPanelCharacters::ShowTrade() {
    // Without the trading dialog in the content a bubble would open nothing.
    if (!TradeBubble::TradingDialogShipped())
        return;
    // Leaves the bubbles as they are when there is no trade or no associated characters; switching
    // them off is HideTrade's work.
    const std::shared_ptr<TradeData> trade = TradeBubble::CurrentTrade();
    const std::shared_ptr<AbstractCharacterData> wanted = trade ? trade->tradeCharacter() : nullptr;
    const auto* associated = Associated();
    if (wanted == nullptr || associated == nullptr)
        return;
    // There are two slots, so a third associated character gets no bubble even if the trade asks
    // for it.
    for (size_t i = 0; i < associated->size() && i < 2; ++i) {
        // Compares addresses, so a match needs the trade and the list to share the same record
        // object.
        if ((*associated)[i].get() != wanted.get())
            continue;
        Engine::Button* bubble = Bubble(int32_t(i));
        if (bubble == nullptr)
            continue;
        SetActiveMapPanelCharacters(bubble->node(), true);
        // One listener per bubble however often the trade is shown.
        bubbleTaps_[i] = bubble->onClick.Subscribe([] { TradeBubble::OpenTradingDialog(); });
    }
}

void MapPanelCharacters::UpdateCharacterDisplay() {
    const auto* associated = Associated();
    if (business_ == nullptr || associated == nullptr)
        return;
    const PlayerCollection* collection = PlayerCollection::instance();
    for (int32_t i = 0; i < 2; ++i) {
        Engine::Image* image = GetNthCharacterImage(i);
        // With one associated character, slot 1 has nobody to show and its image is hidden.
        if (size_t(i) >= associated->size()) {
            if (image)
                SetActiveMapPanelCharacters(image->node(), false);
            continue;
        }
        const std::shared_ptr<CharacterData>& character = (*associated)[size_t(i)];
        if (!business_->isBuilt()) {
            // An unbuilt business has nobody standing at it, so the slot's character and costume
            // are forgotten as well.
            assignedCharacterData_[i].reset();
            assignedCostumeData_[i].reset();
            if (image)
                SetActiveMapPanelCharacters(image->node(), false);
            continue;
        }
        if (image == nullptr)
            continue;
        // Only a character the player owns stands at its business, in the costume it wears.
        const bool owned =
            character && collection && collection->IsUnlocked(UpgradeableType::Character, *character);
        // A character that is not owned leaves both entries null, so the getters report an empty
        // slot.
        assignedCharacterData_[i] = owned ? character : nullptr;
        assignedCostumeData_[i] = owned ? character->currentCostumeData() : nullptr;
        const std::shared_ptr<Engine::Sprite> sprite = owned ? character->GetDisplayIcon() : nullptr;
        if (sprite != nullptr)
            image->SetSprite(sprite);
        // An owned character without an icon stays assigned, but its image is hidden so that no
        // stale picture shows.
        SetActiveMapPanelCharacters(image->node(), owned && sprite != nullptr);
        image->preserveAspect = true;
        if (auto* button = image->node()->GetComponent<Engine::Button>(); button != nullptr && owned) {
            // Assigning over the old subscription leaves one listener per slot however often the
            // display is updated. The captured pointer keeps the character alive for as long as
            // the listener.
            characterTaps_[i] = button->onClick.Subscribe([character] {
                ScreenManager* screens = ScreenManager::instance();
                if (screens == nullptr)
                    return;
                screens->ShowDialogAsync(
                    CostumeSelectorDialog::DIALOG_NAME, true, false,
                    [character](Engine::Component* component) {
                        // The dialog arrives later and as a plain component; if it is null or of
                        // another type the cast gives null and nothing is set up.
                        if (auto* dialog = dynamic_cast<CostumeSelectorDialog*>(component))
                            dialog->Setup(character);
                    });
            });
        } else {
            characterTaps_[i] = {};
        }
    }
}

// A missing image is skipped, so with only image 2 present its node is at index 0; the position in
// the result is not a slot number.
std::vector<Engine::Node*> MapPanelCharacters::GetCharacterImages() const {
    std::vector<Engine::Node*> images;
    for (int32_t i = 0; i < 2; ++i)
        if (Engine::Image* image = GetNthCharacterImage(i))
            images.push_back(image->node());
    return images;
}

// Can run twice for one component, from MapPanelItem::OnDestroy and from its own OnDestroy; the
// second call finds nothing left to release. HideTrade may come after the business is released
// because it needs only the bubbles.
void MapPanelCharacters::Cleanup() {
    business_.reset();
    characterTaps_[0] = {};
    characterTaps_[1] = {};
    trades_.clear();
    HideTrade();
}

void MapPanelCharacters::OnDestroy() {
    Cleanup();
}

// An index other than 0 or 1 gives null, so callers need just the one null check.
Engine::Image* MapPanelCharacters::GetNthCharacterImage(int32_t n) const {
    return n == 0 ? character1Image.Get() : n == 1 ? character2Image.Get() : nullptr;
}

Engine::Button* MapPanelCharacters::Bubble(int32_t n) const {
    return n == 0 ? character1TradeBubble.Get() : n == 1 ? character2TradeBubble.Get() : nullptr;
}

// A slot outside 0 and 1 reads as empty here and is ignored by the setters, which keeps the
// two-entry arrays within bounds.
std::shared_ptr<CharacterData> MapPanelCharacters::GetCurrentCharacterData(int32_t slot) const {
    return slot == 0 || slot == 1 ? assignedCharacterData_[slot] : nullptr;
}

// Lasts until UpdateCharacterDisplay next decides this slot, which replaces the entry.
void MapPanelCharacters::SetCurrentCharacterData(int32_t slot, std::shared_ptr<CharacterData> data) {
    if (slot == 0 || slot == 1)
        assignedCharacterData_[slot] = std::move(data);
}

std::shared_ptr<CostumeData> MapPanelCharacters::GetCurrentCostumeData(int32_t slot) const {
    return slot == 0 || slot == 1 ? assignedCostumeData_[slot] : nullptr;
}

void MapPanelCharacters::SetCurrentCostumeData(int32_t slot, std::shared_ptr<CostumeData> data) {
    if (slot == 0 || slot == 1)
        assignedCostumeData_[slot] = std::move(data);
}

void MapPanelCharacters::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        // The strings are the names the fields are registered under. Renaming a member does not
        // change them.
        F::Register<MapPanelCharacters, Engine::SerializableComponent>(
            "MapPanelCharacters",
            {F::Field("character1Image", &MapPanelCharacters::character1Image),
             F::Field("character2Image", &MapPanelCharacters::character2Image),
             F::Field("character1TradeBubble", &MapPanelCharacters::character1TradeBubble),
             F::Field("character2TradeBubble", &MapPanelCharacters::character2TradeBubble)});
        return true;
    }();
    (void)once;
}
