/*
 * Puts together the bundle of services that the store's sections work with. Current runs the
 * installed source anew on each call, so content, event id and test group are values of that
 * moment, while the callbacks ask the player again whenever they are called. FromRunningGame lays
 * the player's parts over a bundle the caller has already filled. Those callbacks hold the plain
 * player pointer, so a kept bundle must not outlive the player service.
 */
#include "store/screens/StoreSectionServices.h"

#include <utility>

#include "engine/Wiring.h"
#include "player/UserDataService.h"
#include "player/ports/EventLookups.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"

namespace {

// Returns a reference, so Install writes to the same slot that Current reads.
StoreSectionServices::Source& InstalledSectionSource() {
    return Engine::Wired<StoreSectionServices::Source, struct StoreSectionSourceTable>("store");
}

}  // namespace

StoreSectionServices StoreSectionServices::FromRunningGame(UserDataService* player,
                                                           StoreSectionServices given) {
    StoreSectionServices services = std::move(given);
    if (player == nullptr)
        return services;
    services.wallet = player;
    services.offsets = player;
    services.content = player->contentMode();
    // Without an installed lookup or a scheduled event, the event id stays as given.
    if (const auto& scheduled = EventLookups::Installed().scheduledEventId)
        if (const auto id = scheduled())
            services.eventId = *id;
    if (const auto record = player->userData())
        services.zoltCoinsTestGroup = record->zoltCoinsTestGroup();
    services.timeSkipReward = [player](Engine::DateTime finishingTime) {
        return player->GetTimeSkipRewardAmount(finishingTime);
    };
    // A skip supplied by the caller wins; the player's other callbacks here replace what was
    // given. This fallback raises the event only after a player record has been moved ahead.
    if (!services.skipTime)
        services.skipTime = [player](double hours) {
            if (const auto record = player->userData()) {
                record->BusinessSkipTime(hours);
                player->RaiseSkipTime();
            }
        };
    services.softCurrencyPurchased = [player](const StoreLiquorCardData& pack) {
        player->RaiseSoftCurrencyPurchased(pack);
    };
    // The progress is looked up on each call, so a bundle made before a content switch still gets
    // the current store state.
    services.storeState = [player]() -> std::shared_ptr<StoreState> {
        const auto progress = player->currentUserDataProgress();
        return progress != nullptr ? progress->storeState() : nullptr;
    };
    services.ownedUpgradeable = [player](const IProgressData& data) {
        return player->GetUpgradeableFromData(data.GetAssociatedUpgradeableType(), data);
    };
    services.cardsChanged = &player->onCardsChanged();
    return services;
}

void StoreSectionServices::Install(Source source) {
    InstalledSectionSource() = std::move(source);
}

StoreSectionServices StoreSectionServices::Current() {
    const Source& source = InstalledSectionSource();
    return source ? source() : StoreSectionServices{};
}
