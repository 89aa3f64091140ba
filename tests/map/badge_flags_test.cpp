// The badge flags: which player events mark which HUD button, what counts as
// new, and how the flags are cleared.

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "data/records/IProgressData.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "map/GameBadgeNotificationService.h"
#include "tests/support/FakeUserDataService.h"

namespace badge_flags_test {

namespace {

using Kind = GameBadgeNotificationService::Kind;

// An upgradeable whose ownership and shard answers a test can set. The service's rules cast back
// to this type, so only an Item may be passed to it as an upgradeable here.
struct Item final : IUpgradeable {
    bool ownedByDefault = false;
    bool hasShards = false;
    ItemRarity GetRarity() const override { return ItemRarity::Common; }
    const IProgressData* GetDataAsset() const override { return nullptr; }
    UpgradeableType GetUpgradeableType() const override { return UpgradeableType::Character; }
};

// One service with its surroundings, built anew for each test or table row. The fields are the
// world as the service's rules see it: a test changes a field, then sends the event that makes the
// service ask again.
struct Badges {
    Engine::Testing::FrameDriver driver;
    Testing::FakeUserDataService player;
    // Takes the player's address, so the player has to be declared before it.
    Testing::InstalledPort<ContentMode> content{&player};
    GameBadgeNotificationService* service = nullptr;
    std::set<Kind> affordable;
    bool unlockAffordable = false, storeCardAffordable = false, cardsRefreshed = false;
    std::optional<double> crateDue;
    int changes = 0;
    Engine::Subscription counting;

    Badges() {
        service = Engine::Node::Create("Services")->AddComponent<GameBadgeNotificationService>();
        // The rules are set before Initialize and Setup, so they are in place for anything the
        // service asks while starting. Those that capture this read the fields at the time of the
        // call, so later changes count, but the object must stay where it was built.
        auto& rules = service->rules;
        rules.isOwnedByDefault = [](const IUpgradeable& item) {
            return static_cast<const Item&>(item).ownedByDefault;
        };
        rules.hasShardData = [](const IUpgradeable& item) {
            return static_cast<const Item&>(item).hasShards;
        };
        rules.anyAffordableUpgrade = [this](Kind kind) { return affordable.count(kind) > 0; };
        rules.anyAffordableCharacterUnlock = [this] { return unlockAffordable; };
        rules.anyAffordableStoreCard = [this] { return storeCardAffordable; };
        // Reading the signal also clears it, so a refresh is handed out once: the first call gives
        // true, the next one false.
        rules.takeCardsRefreshed = [this] { return std::exchange(cardsRefreshed, false); };
        // An empty value means that no timed crate is due at any time.
        rules.secondsUntilTimedCrate = [this] { return crateDue; };
        service->Initialize();
        service->Setup();
        // Subscribed last, so that changes raised during the set-up are not counted as the work of
        // a test.
        counting = service->OnAffordableItemChanged().Subscribe([this] { ++changes; });
    }
    // (business, character, store) buttons.
    std::tuple<bool, bool, bool> Buttons() const {
        return {service->FlagForScreen(ScreenID::BusinessUpgrade),
                service->FlagForScreen(ScreenID::Character), service->FlagForScreen(ScreenID::Store)};
    }
};

// The last column tells whether listeners were notified, which is separate from the flags. A known
// shard notifies without marking a button, while an opened crate marks the store without
// notifying. Costumes, repeaters and shards share the character button.
TEST(BadgeFlagsTest, EachPlayerEventMarksItsButton) {
    struct Case {
        const char* name;
        std::function<void(Badges&, Item&)> act;
        bool business, character, store, raises;
    };
    const Case cases[] = {
        {"new character", [](Badges& b, Item& i) { b.service->OnItemAdded(Kind::Character, i); }, false, true,
         false, true},
        {"character owned by default",
         [](Badges& b, Item& i) {
             // Set before the event, because the ownership rule reads it while the item is being
             // added.
             i.ownedByDefault = true;
             b.service->OnItemAdded(Kind::Character, i);
         },
         false, false, false, false},
        {"new costume", [](Badges& b, Item& i) { b.service->OnItemAdded(Kind::Costume, i); }, false, true,
         false, true},
        {"known shard added", [](Badges& b, Item&) { b.service->OnShardAdded(&b, false); }, false, false,
         false, true},
        {"new shard", [](Badges& b, Item&) { b.service->OnShardAdded(&b, true); }, false, true, false, true},
        {"affordable business upgrade",
         [](Badges& b, Item&) {
             b.affordable.insert(Kind::Business);
             b.service->CardsChanged();
         },
         true, false, false, true},
        {"affordable repeater upgrade",
         [](Badges& b, Item&) {
             b.affordable.insert(Kind::Repeater);
             b.service->CardsChanged();
         },
         false, true, false, true},
        {"shards enough for an unlock",
         [](Badges& b, Item&) {
             b.unlockAffordable = true;
             b.service->OnShardRemoved();
         },
         false, true, false, true},
        {"free crate ready at the next map entry",
         [](Badges& b, Item&) {
             // With 0.4 s still to go the crate already counts as ready.
             b.crateDue = 0.4;
             b.service->CheckNotifications();
         },
         false, false, true, true},
        {"store cards refreshed", [](Badges& b, Item&) { b.service->HandleCardsUpdated(); }, false, false,
         true, true},
        {"crate opened recomputes quietly",
         [](Badges& b, Item&) {
             b.crateDue = 0;
             b.service->OnCrateOpened();
         },
         false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh set for each row, so neither flags nor the count of changes carry over.
        Badges b;
        Item item;
        c.act(b, item);
        EXPECT_EQ(b.Buttons(), std::make_tuple(c.business, c.character, c.store));
        // Only whether a change was raised matters, not how often.
        EXPECT_EQ(b.changes > 0, c.raises);
    }
}

TEST(BadgeFlagsTest, InAnEventNoUnlockIsEverAffordable) {
    Badges b;
    b.unlockAffordable = true;
    b.player.SetContentMode(UserDataContent::TimeLimitedEvent);
    // No method of the service is called after the switch, so the change of content mode alone has
    // to refresh the field. The rule keeps answering yes throughout, which is why the flag returns
    // with the permanent content.
    EXPECT_FALSE(b.service->hasAffordableCharacterUnlock);
    b.player.SetContentMode(UserDataContent::Permanent);
    EXPECT_TRUE(b.service->hasAffordableCharacterUnlock);
}

TEST(BadgeFlagsTest, ANewFlagStaysUntilItsLastItemIsSeen) {
    Badges b;
    Item first, second;
    b.service->OnItemAdded(Kind::Character, first);
    b.service->OnItemAdded(Kind::Character, second);
    // The same item is new under two kinds, to show that each kind keeps its own set. Characters
    // hold first and second, repeaters hold first; seeing both characters empties one set and
    // leaves the other untouched.
    b.service->OnItemAdded(Kind::Repeater, first);
    EXPECT_TRUE(b.service->IsNew(Kind::Character, second));
    b.service->ResetNewFlag(Kind::Character, first);
    // One of two new characters has been seen, so the shared flag has to stay up for the other.
    EXPECT_TRUE(b.service->newCharacterAdded);
    EXPECT_FALSE(b.service->IsNew(Kind::Character, first));
    EXPECT_TRUE(b.service->IsNew(Kind::Repeater, first));
    b.service->ResetNewFlag(Kind::Character, second);
    EXPECT_FALSE(b.service->newCharacterAdded);
    EXPECT_TRUE(b.service->newRepeaterAdded);

    // A shard is known by the address it was added with, so the reset has to pass the same
    // pointer.
    b.service->OnShardAdded(&first, true);
    b.service->ResetNewShardFlag(&first);
    EXPECT_FALSE(b.service->newShardAdded);
    EXPECT_EQ(std::get<1>(b.Buttons()), true);  // the repeater is still new
}

TEST(BadgeFlagsTest, RefreshedStoreCardsAreTakenOnceAndClearedWhenTheStoreIsLeft) {
    Badges b;
    b.cardsRefreshed = true;
    b.service->CheckCardsRefreshed();
    EXPECT_TRUE(b.service->storeCardsRefreshed);
    // The check took the signal as well as raising the flag. That is why the second check, after
    // the reset, finds nothing and the store button stays unmarked.
    EXPECT_FALSE(b.cardsRefreshed);
    b.service->ResetCardsUpdatedFlag();
    b.service->CheckCardsRefreshed();
    EXPECT_FALSE(std::get<2>(b.Buttons()));
}

}  // namespace

}  // namespace badge_flags_test
