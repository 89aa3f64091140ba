/*
 * Turns a drawn crate item into a filled reward card and gives each item the id and class by which
 * other code looks it up. Initialize drives every card: the derived OnInitialize casts the item to
 * its own kind and fills its display or label, then the base applies the grey look, the lock and
 * the tick. Labels take their number from the item's maximum reward quantity, while stack counts
 * take the quantity as drawn. RegisterTypes must have run before cards are used, since it adds the
 * grey shader and the stored class names that Initialize and the event UI settings rely on.
 */
#include "events/ui/EventRewardCards.h"

#include <cmath>
#include <functional>

#include "characters/cards/EventRewardCardDisplays.h"
#include "characters/cards/UpgradableCardDisplay.h"
#include "characters/records/CardProgressDisplayMode.h"
#include "characters/records/UnlockCrateItemKinds.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "core/types/TypeRegistry.h"
#include "data/records/CrateItemKinds.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "events/ui/EventUiSources.h"
#include "rewards/crates/FixedCrateItems.h"

namespace {

// The whole number part of a quantity, held to the int range; 0 for no number.
int32_t CardWholeCount(double quantity) {
    // This also catches infinity, which gives 0 and not the upper limit.
    if (!std::isfinite(quantity) || quantity <= 0)
        return 0;
    // The limit is tested before the cast because converting a double outside the int range is
    // undefined behaviour. So 3.9 gives 3, and 3000000000 gives 2147483647.
    return quantity >= 2147483647.0 ? 2147483647 : int32_t(std::floor(quantity));
}

// A reference that resolves to nothing is skipped, so a blueprint may leave a label out.
void SetCardLabel(const Engine::ComponentReference<Engine::RichText>& label, const std::string& text) {
    if (Engine::RichText* target = label.Get())
        target->SetText(text);
}

template <class T>
void ShowCardPart(const Engine::ComponentReference<T>& part, bool shown) {
    // Switches the node that carries the component, so everything under that node is shown or
    // hidden with it.
    if (T* target = part.Get())
        target->node()->SetActive(shown);
}

void ForEachCardImage(Engine::Node* node, const std::function<void(Engine::Image&)>& apply) {
    if (node == nullptr)
        return;
    // Visits the images on this node first, then goes down through every child. Inactive nodes are
    // not left out, so a part that is hidden now is treated as well.
    for (Engine::Image* image : node->GetComponents<Engine::Image>())
        apply(*image);
    for (Engine::Node* child : node->children())
        ForEachCardImage(child, apply);
}

}  // namespace

std::string RewardQuantityText(double amount) {
    if (!std::isfinite(amount))
        return "x0";
    // A formatter that throws ends in the same "x0" as a non-finite amount, so a card always gets
    // some text and the exception never reaches Initialize.
    try {
        return "x" + FormattingUtilities::FormatDoubles(amount, false, true, 2, true);
    } catch (const std::exception&) {
        return "x0";
    }
}

std::string RewardIdOf(const CrateItemDataBase& item) {
    // The three currencies have one fixed id per class, so their getters are static. Cards and
    // shards build theirs from the particular item, hence the call on the object.
    if (dynamic_cast<const GameLiquorsCrateItem*>(&item))
        return GameLiquorsCrateItem::GetRewardId();
    if (dynamic_cast<const GameZoltCoinsCrateItem*>(&item))
        return GameZoltCoinsCrateItem::GetRewardId();
    if (dynamic_cast<const GameCashCrateItem*>(&item))
        return GameCashCrateItem::GetRewardId();
    if (const auto* card = dynamic_cast<const GameCardCrateItem*>(&item))
        return card->GetRewardId();
    if (const auto* shard = dynamic_cast<const GameShardCrateItem*>(&item))
        return shard->GetRewardId();
    // Characters and costumes share the "Unlock_" prefix: data named "Ann" gives "Unlock_Ann" for
    // either. An item without its data gives an empty id, just like an unknown kind, so an empty
    // result must not be taken as a match.
    if (const auto* character = dynamic_cast<const CharacterCrateItemData*>(&item))
        return character->characterData() ? "Unlock_" + character->characterData()->GetDataName()
                                          : std::string();
    if (const auto* repeater = dynamic_cast<const RepeaterCrateItemData*>(&item))
        return repeater->repeaterData() ? "Repeater_" + repeater->repeaterData()->GetDataName()
                                        : std::string();
    if (const auto* costume = dynamic_cast<const CostumeCrateItemData*>(&item))
        return costume->costumeData() ? "Unlock_" + costume->costumeData()->GetDataName() : std::string();
    return {};
}

// Each dynamic_cast also accepts derived classes, so a specialised item is reported as the general
// class that the settings know. A new kind needs a line here and a stored name in RegisterTypes.
const Moorfield::Core::Type* RewardClassOf(const CrateItemDataBase& item) {
    using Moorfield::Core::TypeRegistry;
    if (dynamic_cast<const GameShardCrateItem*>(&item))
        return TypeRegistry::Find<GameShardCrateItem>();
    if (dynamic_cast<const CardCrateItemData*>(&item))
        return TypeRegistry::Find<CardCrateItemData>();
    if (dynamic_cast<const CharacterCrateItemData*>(&item))
        return TypeRegistry::Find<CharacterCrateItemData>();
    if (dynamic_cast<const CostumeCrateItemData*>(&item))
        return TypeRegistry::Find<CostumeCrateItemData>();
    if (dynamic_cast<const RepeaterCrateItemData*>(&item))
        return TypeRegistry::Find<RepeaterCrateItemData>();
    if (dynamic_cast<const ZoltCoinsCrateItemData*>(&item))
        return TypeRegistry::Find<ZoltCoinsCrateItemData>();
    if (dynamic_cast<const LiquorsCrateItemData*>(&item))
        return TypeRegistry::Find<LiquorsCrateItemData>();
    if (dynamic_cast<const CashCrateItemData*>(&item))
        return TypeRegistry::Find<CashCrateItemData>();
    // Because item is a polymorphic reference, typeid gives its actual runtime class, not
    // CrateItemDataBase. It is looked up as it is, with no step up to a base class.
    return TypeRegistry::Find(typeid(item));
}

// --- the base ---

void EventRewardCard::Initialize(const DrawnCrateItem& item, bool showLock, bool showTick) {
    // The fill comes first, so the grey pass below walks the node tree as the fill left it.
    OnInitialize(item, showLock);
    if (showLock) {
        // If the shader cannot be found the card keeps its colours, but the lock icon below still
        // shows.
        if (auto shader = Engine::Shader::Find(kGrayScaleShader)) {
            _grayScaleMaterial = std::make_shared<Engine::Material>();
            _grayScaleMaterial->shader = shader;
            _grayScaleMaterial->SetFloat("_GrayscaleAmount", 1);
            // The renderer has no grey pass: the material dims what it draws.
            _grayScaleMaterial->color = Engine::Color{0.55f, 0.55f, 0.55f, 1};
            // One material serves all images under the card, so a change to it would show on the
            // whole card at once.
            ForEachCardImage(node(), [this](Engine::Image& image) { image.material = _grayScaleMaterial; });
        }
    }
    // Both icons are set either way, not just switched on, so a blueprint saved with one visible
    // still ends up right.
    if (Engine::Node* lock = _lockIcon.Get())
        lock->SetActive(showLock);
    if (Engine::Node* tick = _checkIcon.Get())
        tick->SetActive(showTick);
}

void EventRewardCard::OnDestroy() {
    _grayScaleMaterial.reset();
}

// --- the kinds ---

void EventCardRewardCard::OnInitialize(const DrawnCrateItem& drawn, bool locked) {
    // A null item and an item of another kind both make the cast give null, and the card then
    // stays untouched.
    auto* card = dynamic_cast<GameCardCrateItem*>(drawn.item.get());
    if (card == nullptr)
        return;
    const std::string quantity = RewardQuantityText(card->GetMaxRewardQuantity());
    // The labels need only the item, so they are filled even when it has no target and the
    // displays are left alone.
    for (const auto& text : _cardQuantityTexts)
        SetCardLabel(text, quantity);
    const std::shared_ptr<IProgressData>& target = card->target();
    if (target == nullptr)
        return;
    // One of the three displays is shown and the other two are hidden, so that nothing is left
    // over from the blueprint or an earlier fill.
    switch (target->GetAssociatedUpgradeableType()) {
        case UpgradeableType::Business:
            ShowCardPart(_characterCard, false);
            ShowCardPart(_costumeCard, false);
            ShowCardPart(_businessCard, true);
            // The business display gets neither a stack count nor a lock state. For this kind the
            // amount appears only in the quantity labels.
            if (auto* display = _businessCard.Get())
                display->Setup(target, CardProgressDisplayMode::NONE, UserDataContent::Permanent);
            break;
        case UpgradeableType::Character:
        // Repeaters have no display of their own here and share the character's.
        case UpgradeableType::Repeater:
            ShowCardPart(_businessCard, false);
            ShowCardPart(_costumeCard, false);
            ShowCardPart(_characterCard, true);
            if (auto* display = _characterCard.Get()) {
                // The count is set before Setup, as in the other stacked cards, so it is already
                // in place when Setup runs in STACK mode. A drawn quantity of 12.7 shows as a
                // stack of 12.
                display->SetStackCount(CardWholeCount(drawn.quantity));
                display->Setup(target, CardProgressDisplayMode::STACK, UserDataContent::Permanent);
                display->ForceUnlockState(locked);
            }
            break;
        case UpgradeableType::Costume:
            ShowCardPart(_businessCard, false);
            ShowCardPart(_characterCard, false);
            ShowCardPart(_costumeCard, true);
            if (auto* display = _costumeCard.Get()) {
                display->Setup(target, CardProgressDisplayMode::NONE, UserDataContent::Permanent);
                display->ForceUnlockState(locked);
            }
            break;
        // Other target types leave all three displays as they were. Only the labels have changed
        // by then.
        default:
            break;
    }
}

void EventCharacterRewardCard::OnInitialize(const DrawnCrateItem& drawn, bool locked) {
    auto* character = dynamic_cast<CharacterCrateItemData*>(drawn.item.get());
    auto* display = _characterCard.Get();
    // All three are needed: the right kind of item, a display to fill and the character's data.
    // Checking them together means a card is never half filled.
    if (character == nullptr || display == nullptr || character->characterData() == nullptr)
        return;
    // The data lives as long as the item that names it.
    const std::shared_ptr<IProgressData> data(drawn.item,
                                              const_cast<CharacterData*>(character->characterData()));
    const int32_t count = CardWholeCount(drawn.quantity);
    display->SetStackCount(count);
    // The test is on the whole count: 1.9 becomes 1 and shows as a single card, while 12 shows as
    // a stack. A count of 0 also takes the stack path.
    if (count != 1) {
        display->Setup(data, CardProgressDisplayMode::STACK, UserDataContent::Permanent);
        return;
    }
    // Only a single card gets here, so the new badge belongs to one locked character and not to a
    // stack. The notification state is refreshed last, once Setup has given the display its data.
    display->ShowNewBadge(locked);
    display->Setup(data, CardProgressDisplayMode::NONE, UserDataContent::Permanent);
    display->UpdateNewNotificationState();
}

void EventCostumeRewardCard::OnInitialize(const DrawnCrateItem& drawn, bool locked) {
    auto* costume = dynamic_cast<CostumeCrateItemData*>(drawn.item.get());
    auto* display = _costumeCard.Get();
    if (costume == nullptr || display == nullptr || costume->costumeData() == nullptr)
        return;
    // This shared_ptr points at the costume data but shares ownership with the item, so the
    // display can hold on to it without the data being freed early or deleted on its own. The
    // const_cast is there because Setup takes non-const progress data.
    const std::shared_ptr<IProgressData> data(drawn.item, const_cast<CostumeData*>(costume->costumeData()));
    display->Setup(data, CardProgressDisplayMode::NONE, UserDataContent::Permanent);
    display->ForceUnlockState(locked);
    display->UpdateNewNotificationState();
}

// The lock flag is left unnamed because the label looks the same either way. The base class shows
// the lock.
void EventZoltCoinsRewardCard::OnInitialize(const DrawnCrateItem& drawn, bool) {
    if (auto* coins = dynamic_cast<ZoltCoinsCrateItemData*>(drawn.item.get()))
        SetCardLabel(_quantityText, RewardQuantityText(coins->GetMaxRewardQuantity()));
}

// Like the coins card, it tests for the general data class and leaves the label alone for any
// other item.
void EventLiquorRewardCard::OnInitialize(const DrawnCrateItem& drawn, bool) {
    if (auto* liquor = dynamic_cast<LiquorsCrateItemData*>(drawn.item.get()))
        SetCardLabel(_quantityText, RewardQuantityText(liquor->GetMaxRewardQuantity()));
}

// The button is wired before any item is known. A press before the fill finds _item null and does
// nothing.
void EventShardRewardCard::Awake() {
    if (Engine::Button* button = _button.Get())
        _click = button->onClick.Subscribe([this] { HandleCardPressed(); });
}

void EventShardRewardCard::OnInitialize(const DrawnCrateItem& drawn, bool) {
    auto* shard = dynamic_cast<GameShardCrateItem*>(drawn.item.get());
    if (shard == nullptr)
        return;
    // Kept for HandleCardPressed, which runs long after this call; sharing ownership keeps the
    // item alive until then. It is stored before the display is looked up, so the button works on
    // a card without one.
    _item = drawn.item;
    if (auto* display = _shardCard.Get()) {
        display->SetStackCount(CardWholeCount(drawn.quantity));
        // An item without shard data skips Setup only. The stack count and the info icon are set
        // all the same.
        if (shard->shardData() != nullptr)
            display->Setup(shard->shardData(), CardProgressDisplayMode::STACK);
        display->SetInfoIconVisibility(true);
    }
}

void EventShardRewardCard::HandleCardPressed() {
    const auto* shard = dynamic_cast<const GameShardCrateItem*>(_item.get());
    const auto& sources = EventUiSources::Installed();
    // The dialog is opened through a hook in EventUiSources, so this card needs to know nothing
    // about it. With no hook installed a press has no effect.
    if (shard != nullptr && sources.showShardInfo)
        sources.showShardInfo(shard->shardData());
}

void EventRewardCard::RegisterTypes() {
    // The static guard makes later calls do nothing. One call covers all card kinds, since the
    // derived classes have no registration of their own.
    static const bool once = [] {
        RegisterEventRewardCardDisplays();
        // The grey look of a locked card.
        Engine::Shader::AddBuiltIn(kGrayScaleShader);
        // The reward classes the event UI settings name, by their stored names.
        const auto kind = [](std::type_index type, const char* name) {
            Moorfield::Core::TypeRegistry::RegisterStoredName(type, name);
        };
        // These eight are the classes RewardClassOf names explicitly, and the two lists should be
        // kept in step. Settings refer to the strings, so renaming a C++ class must not change its
        // stored name.
        kind(typeid(CardCrateItemData), "CardCrateItemData");
        kind(typeid(CharacterCrateItemData), "CharacterCrateItemData");
        kind(typeid(CostumeCrateItemData), "CostumeCrateItemData");
        kind(typeid(RepeaterCrateItemData), "RepeaterCrateItemData");
        kind(typeid(ZoltCoinsCrateItemData), "ZoltCoinsCrateItemData");
        kind(typeid(LiquorsCrateItemData), "LiquorsCrateItemData");
        // The one entry whose stored name differs from its class name: settings say
        // "ShardCrateItemData", while the code works with GameShardCrateItem.
        kind(typeid(GameShardCrateItem), "ShardCrateItemData");
        kind(typeid(CashCrateItemData), "CashCrateItemData");

        using Engine::Fields;
        // The lock and check icons are registered once on the base, which every card kind below
        // names as its parent.
        Fields::Register<EventRewardCard, Engine::SerializableComponent>(
            "EventRewardCard", {Fields::Field("_lockIcon", &EventRewardCard::_lockIcon),
                                Fields::Field("_checkIcon", &EventRewardCard::_checkIcon)});
        using C = EventCardRewardCard;
        Fields::Register<C, EventRewardCard>("EventCardRewardCard",
                                             {Fields::Field("_characterCard", &C::_characterCard),
                                              Fields::Field("_businessCard", &C::_businessCard),
                                              Fields::Field("_costumeCard", &C::_costumeCard),
                                              Fields::Field("_cardQuantityTexts", &C::_cardQuantityTexts)});
        Fields::Register<EventCharacterRewardCard, EventRewardCard>(
            "EventCharacterRewardCard",
            {Fields::Field("_characterCard", &EventCharacterRewardCard::_characterCard)});
        Fields::Register<EventCostumeRewardCard, EventRewardCard>(
            "EventCostumeRewardCard", {Fields::Field("_costumeCard", &EventCostumeRewardCard::_costumeCard)});
        Fields::Register<EventZoltCoinsRewardCard, EventRewardCard>(
            "EventZoltCoinsRewardCard",
            {Fields::Field("_quantityText", &EventZoltCoinsRewardCard::_quantityText)});
        Fields::Register<EventLiquorRewardCard, EventRewardCard>(
            "EventLiquorRewardCard", {Fields::Field("_quantityText", &EventLiquorRewardCard::_quantityText)});
        // Only the references set in the blueprint are listed. _item and _click are filled at run
        // time by OnInitialize and Awake and are not part of the stored fields.
        Fields::Register<EventShardRewardCard, EventRewardCard>(
            "EventShardRewardCard", {Fields::Field("_shardCard", &EventShardRewardCard::_shardCard),
                                     Fields::Field("_button", &EventShardRewardCard::_button)});
        return true;
    }();
    (void)once;
}
