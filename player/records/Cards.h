#pragma once
// The cards the player holds in one content mode (key "cards" of its progress
// record), one entry per card type ever received. An entry is never removed;
// its amount may reach 0. Amounts are not floored at 0: whoever takes cards
// checks the held amount first. Counts saturate instead of wrapping, and a
// negative amount is refused (logged).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "save/records/GSObject.h"

class IProgressData;
class UserProgressData;

class CardCollection : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(CardCollection)
public:
    CardCollection();
    // Card id = the data's legacy card type.
    CardCollection(const IProgressData& data, int32_t amount);
    CardCollection(const std::string& cardId, int32_t amount);

    std::string cardId() { return GetProperty<std::string>(std::string(), "cardId"); }
    void SetCardId(const std::string& id) { SetProperty(id, "cardId"); }
    int32_t amount() { return GetProperty<int32_t>(0, "amount"); }
    void SetAmount(int32_t value) { SetProperty(value, "amount"); }
};

// The analytics side of a card or shard change; nothing is sent unless `send`.
struct ItemAnalytics {
    bool send = false;
    std::string source;
    std::string subSource;
    std::string itemType;
    std::string itemName;
    int32_t itemAmount = 0;
};

class Cards : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(Cards)
public:
    static constexpr const char* COLLECTION_KEY = "collection";
    // No content forced: the player-state service's content mode decides.
    static constexpr int32_t kNoForcedContent = -1;

    Cards();

    Engine::OwnedEvent<Cards> onCardsChanged;
    Engine::OwnedEvent<Cards, int32_t> onCardsAdded;

    // A new list of the entries (the entries themselves are shared).
    std::vector<std::shared_ptr<CardCollection>> collection();

    // Adds to the target content's cards (the event record when forced to, or
    // when nothing is forced and the event is current; the permanent record
    // otherwise) and its goal counters; raises the events on this object.
    // False when refused (negative amount) or when there is no target record.
    bool AddCards(const IProgressData& data, int32_t amount, const ItemAnalytics& analytics,
                  int32_t forcedContent = kNoForcedContent);
    // Takes from the target content's entry of the card type; nothing happens
    // without one.
    bool RemoveCards(const std::string& cardType, int32_t amount, const ItemAnalytics& analytics,
                     int32_t forcedContent = kNoForcedContent);
    // Sets the current content's entry of the card type to 0.
    void DebugRemoveCards(const std::string& cardType);
    // This record's own entry; 0 without one.
    int32_t GetCardAmount(const std::string& cardType);
    // Sets this record's own entry of the card type to 0 (the progress record's
    // remove operations use it on their own cards).
    void ClearCards(const std::string& cardType);
    void Reset();

    // This record's first entry of the card type; null without one.
    std::shared_ptr<CardCollection> Find(const std::string& cardType);

    // The target record of a change as described at AddCards.
    static std::shared_ptr<UserProgressData> TargetRecord(int32_t forcedContent);
};
