/*
 * Supplies the screens with services from an installed source, which runs anew on each Current
 * call. The queries below turn a null service into a neutral value, so callers can read balances
 * and cards without checking first.
 */
#include "characters/screens/ScreenServices.h"

#include <utility>

#include "economy/ports/PlayerCards.h"
#include "economy/ports/PlayerContent.h"
#include "economy/ports/Wallet.h"
#include "economy/records/BusinessData.h"
#include "engine/Wiring.h"
#include "player/ports/ContentMode.h"

namespace {

// The struct in the template arguments is only declared; it serves as a type that tells this entry
// apart.
ScreenServices::Source& InstalledSource() {
    return Engine::Wired<ScreenServices::Source, struct ScreenServicesSourceTable>("characters");
}

}  // namespace

void ScreenServices::Install(Source source) {
    InstalledSource() = std::move(source);
}

ScreenServices ScreenServices::Current() {
    const Source& source = InstalledSource();
    return source ? source() : ScreenServices{};
}

double ScreenServices::Held(UserDataCurrency currency) const {
    return wallet != nullptr ? wallet->GetCurrencyQuantity(currency) : 0;
}

UserDataContent ScreenServices::Content() const {
    return content != nullptr ? content->contentMode() : UserDataContent::Permanent;
}

int32_t ScreenServices::SeasonIndex() const {
    return player != nullptr ? player->currentSeasonIndex() : 0;
}

// Counts cards for the content mode in force at the call, so the result can change with the mode.
int32_t ScreenServices::OwnedCards(const AbstractBusinessData* business) const {
    if (cards == nullptr || business == nullptr)
        return 0;
    return cards->GetCardAmount(Content(), business->GetLegacyCardType());
}
