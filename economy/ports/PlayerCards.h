#pragma once
// The player's cards (the Cards record of a content's progress: the event's for
// TimeLimitedEvent, the permanent game's for every other value), changed with
// their analytics texts.
//
// The player-state service implements it and installs its instance (one
// object for every port of the service).
//
// Threading: main thread.

#include <cstdint>
#include <string>

#include "data/records/UserDataContent.h"
#include "engine/Event.h"

class IProgressData;

class PlayerCards {
public:
    virtual ~PlayerCards() = default;

    // The running service; null when none is installed.
    static PlayerCards* instance();
    static void SetInstance(PlayerCards* service);

    // Cards::GetCardAmount in the content's record.
    virtual int32_t GetCardAmount(UserDataContent content, const std::string& cardType) const = 0;
    // Cards::AddCards with its analytics texts; forceContentType None means the
    // current content mode. False when refused (no such record, a bad amount).
    virtual bool AddCards(const IProgressData& asset, int32_t amount, bool sendTelvarEvent,
                          const std::string& source, const std::string& subSource,
                          const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                          UserDataContent forceContentType) = 0;
    // Cards::RemoveCards with its analytics texts; forceContentType as for AddCards.
    virtual void RemoveCards(const std::string& cardType, int32_t amount, bool sendTelvarEvent,
                             const std::string& source, const std::string& subSource,
                             const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                             UserDataContent forceContentType) = 0;
    // Cards::onCardsChanged of the current content's card record.
    virtual Engine::Subscribable<>& onCardsChanged() = 0;
};
