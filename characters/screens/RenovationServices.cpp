/*
 * Hands out the services from one installed source and answers balance, content, season and card
 * queries with a fallback when the service behind them is null. Nothing is cached: each Current
 * call runs the source again.
 */
#include "characters/screens/RenovationServices.h"

#include <utility>

#include "economy/ports/PlayerCards.h"
#include "economy/ports/PlayerContent.h"
#include "economy/ports/Wallet.h"
#include "economy/records/BusinessData.h"
#include "player/ports/ContentMode.h"

namespace {

// A local static is built on first use, so the source exists even if Install runs during static
// initialisation.
RenovationServices::Source& InstalledSource() {
    static RenovationServices::Source source;
    return source;
}

}  // namespace

void RenovationServices::Install(Source source) {
    InstalledSource() = std::move(source);
}

RenovationServices RenovationServices::Current() {
    const Source& source = InstalledSource();
    return source ? source() : RenovationServices{};
}

double RenovationServices::Held(UserDataCurrency currency) const {
    return wallet != nullptr ? wallet->GetCurrencyQuantity(currency) : 0;
}

UserDataContent RenovationServices::Content() const {
    return content != nullptr ? content->contentMode() : UserDataContent::Permanent;
}

int32_t RenovationServices::SeasonIndex() const {
    return player != nullptr ? player->currentSeasonIndex() : 0;
}

// A null card service or business counts as no cards held.
int32_t RenovationServices::OwnedCards(const AbstractBusinessData* business) const {
    if (cards == nullptr || business == nullptr)
        return 0;
    return cards->GetCardAmount(Content(), business->GetLegacyCardType());
}
