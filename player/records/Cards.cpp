/*
 * Keeps the card counts of a progress record and applies gains and losses to them. AddCards and
 * RemoveCards first pick a target record through TargetRecord, so the record they change need not
 * be the one that owns this object, while their events are raised on this object. GetCardAmount,
 * Find, ClearCards and Reset work on this object's own list. Changes go through shared entries, so
 * setting an amount on a found entry updates the stored one.
 */
#include "player/records/Cards.h"

#include "data/records/IProgressData.h"
#include "player/records/ItemAmounts.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/UserProgressData.h"

MOORFIELD_GSOBJECT_TYPE(CardCollection, Moorfield::GenericStore::GSObject, "CardCollection");
MOORFIELD_GSOBJECT_TYPE(Cards, Moorfield::GenericStore::GSObject, "Cards");

using Moorfield::GenericStore::GSObjectPtr;

CardCollection::CardCollection() = default;

CardCollection::CardCollection(const IProgressData& data, int32_t amount)
    : CardCollection(data.GetLegacyCardType(), amount) {}

// The amount is stored as given; the check for negative amounts is made in AddCards, before an
// entry is built.
CardCollection::CardCollection(const std::string& cardId, int32_t amount) {
    SetCardId(cardId);
    SetAmount(amount);
}

Cards::Cards() = default;

// The cast leaves out null items and items of another type, so callers can use each entry without
// a null check.
std::vector<std::shared_ptr<CardCollection>> Cards::collection() {
    std::vector<std::shared_ptr<CardCollection>> entries;
    for (const GSObjectPtr& item : GetListProperty<GSObjectPtr>(COLLECTION_KEY))
        if (auto entry = std::dynamic_pointer_cast<CardCollection>(item))
            entries.push_back(std::move(entry));
    return entries;
}

// Builds a fresh list on each call and scans it from the front, so the cost grows with the number
// of card types held.
std::shared_ptr<CardCollection> Cards::Find(const std::string& cardType) {
    for (const std::shared_ptr<CardCollection>& entry : collection())
        if (entry->cardId() == cardType)
            return entry;
    return nullptr;
}

int32_t Cards::GetCardAmount(const std::string& cardType) {
    const std::shared_ptr<CardCollection> entry = Find(cardType);
    return entry ? entry->amount() : 0;
}

// Any forced value other than the event's selects the permanent record, even while the event is
// current; only kNoForcedContent consults the content mode.
std::shared_ptr<UserProgressData> Cards::TargetRecord(int32_t forcedContent) {
    const bool event = forcedContent == int32_t(UserDataContent::TimeLimitedEvent) ||
                       (forcedContent == kNoForcedContent &&
                        PlayerRecordSources::ContentMode() == UserDataContent::TimeLimitedEvent);
    return PlayerRecordSources::Progress(event ? UserDataContent::TimeLimitedEvent
                                               : UserDataContent::Permanent);
}

bool Cards::AddCards(const IProgressData& data, int32_t amount, const ItemAnalytics& analytics,
                     int32_t forcedContent) {
    if (!ItemAmounts::IsApplicable(amount, "#Cards#", "AddCards"))
        return false;
    const std::shared_ptr<UserProgressData> target = TargetRecord(forcedContent);
    if (!target)
        return false;
    const bool eventContent = target->contentMode == UserDataContent::TimeLimitedEvent;
    // Reported before the count changes, so a handler that reads the record here still sees the
    // old amount.
    if (analytics.send)
        if (const auto& send = PlayerRecordSources::Get().sendItemChange)
            send({PlayerItemChange::Kind::CardsIn, amount, analytics.source, analytics.subSource,
                  analytics.itemType, analytics.itemName, analytics.itemAmount, eventContent, &data,
                  nullptr});
    const std::shared_ptr<Cards> cards = target->cards();
    // The same legacy card type keys the lookup and the new entry, so the next gain of this card
    // finds the entry instead of adding a second one.
    const std::string cardType = data.GetLegacyCardType();
    if (const std::shared_ptr<CardCollection> entry = cards->Find(cardType))
        entry->SetAmount(ItemAmounts::Add(entry->amount(), amount));
    else
        cards->AddItemToListProperty(GSObjectPtr(std::make_shared<CardCollection>(cardType, amount)),
                                     COLLECTION_KEY);
    // The goal counter grows by the requested amount, even where the entry's own count saturates.
    target->AddToGoalCounters("cardsCollected", double(amount));
    // Raised after the record is updated, so listeners read the new count; the general change
    // comes before the added amount.
    onCardsChanged.Invoke();
    onCardsAdded.Invoke(amount);
    return true;
}

bool Cards::RemoveCards(const std::string& cardType, int32_t amount, const ItemAnalytics& analytics,
                        int32_t forcedContent) {
    if (!ItemAmounts::IsApplicable(amount, "#Cards#", "RemoveCards"))
        return false;
    const std::shared_ptr<UserProgressData> target = TargetRecord(forcedContent);
    if (!target)
        return false;
    // A type without an entry ends here, before any analytics are sent.
    const std::shared_ptr<CardCollection> entry = target->cards()->Find(cardType);
    if (!entry)
        return false;
    if (analytics.send)
        if (const auto& send = PlayerRecordSources::Get().sendItemChange) {
            std::shared_ptr<UserProgressData> current =
                PlayerRecordSources::Progress(PlayerRecordSources::ContentMode());
            const auto owner = current ? current->GetUpgradeableFromCardType(cardType) : nullptr;
            // The owner goes out as a raw pointer; the local variable above holds it until the
            // call returns.
            send({PlayerItemChange::Kind::CardsOut, amount, analytics.source, analytics.subSource,
                  analytics.itemType, analytics.itemName, analytics.itemAmount,
                  target->contentMode == UserDataContent::TimeLimitedEvent, nullptr, owner.get()});
        }
    // The held amount isn't compared with the request: taking 5 from an entry of 3 leaves -2 and
    // still returns true.
    entry->SetAmount(ItemAmounts::Subtract(entry->amount(), amount));
    onCardsChanged.Invoke();
    return true;
}

// Looks up the current mode's record rather than this object's list, but raises the event on this
// object.
void Cards::DebugRemoveCards(const std::string& cardType) {
    const std::shared_ptr<UserProgressData> current =
        PlayerRecordSources::Progress(PlayerRecordSources::ContentMode());
    if (!current)
        return;
    if (const std::shared_ptr<CardCollection> entry = current->cards()->Find(cardType)) {
        entry->SetAmount(0);
        onCardsChanged.Invoke();
    }
}

void Cards::ClearCards(const std::string& cardType) {
    if (const std::shared_ptr<CardCollection> entry = Find(cardType)) {
        entry->SetAmount(0);
        onCardsChanged.Invoke();
    }
}

// Drops the entries themselves, where ClearCards keeps them at 0, and raises no event.
void Cards::Reset() {
    ClearListProperty(COLLECTION_KEY);
}
