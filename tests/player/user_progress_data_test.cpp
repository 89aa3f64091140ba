/*
 * Checks the player's progress record without the service: what it stores under each key, what its
 * accessors make of that, and which events a change raises. Many tests put raw entries or values
 * into the record, read them through an accessor and then look at the stored list again, because
 * reading can hide entries, convert old ones or repair damaged ones. The design data comes from a
 * shared catalogue, and an entry counts as known when its name is found there. The rest follows
 * items through adding, removing, resetting and the defaults of a new start, with the order of
 * events as part of the result.
 */
#include <gtest/gtest.h>

#include "core/types/TypeRegistry.h"
#include "economy/repeaters/Repeater.h"
#include "player/PlayerTesting.h"
#include "player/records/Cards.h"
#include "player/records/GoalState.h"
#include "player/records/PromoStatusRepository.h"

namespace user_progress_data_test {

using namespace PlayerTesting;
using Moorfield::GenericStore::GSObjectPtr;

namespace {

// Adds four catalogue entries, one for each kind of item, before every test body. The records, the
// current mode and the log come from the base fixture.
class UserProgressDataTest : public PlayerRecordsTest {
protected:
    // The list key is passed on because each kind of item stores its data name under a key of its
    // own.
    static std::vector<std::string> Names(const std::vector<GSObjectPtr>& items, const char* listKey) {
        std::vector<std::string> names;
        for (const GSObjectPtr& item : items)
            names.push_back(UserProgressData::DataNameOf(*item, listKey));
        return names;
    }
    // Reads the list as it is stored, past the filtering and converting done by accessors such as
    // businesses() and repeaters(). Comparing the two shows what an accessor hides and what it
    // changes for good.
    std::vector<std::string> Stored(UserProgressData& record, const char* listKey) {
        return Names(record.GetListProperty<GSObjectPtr>(listKey), listKey);
    }
    // Held by reference and compared by address later, even after more entries were added, so the
    // catalogue must not move its entries when it grows.
    const FakeData& ada = TheCatalogue().Add(UpgradeableType::Character, "Ada", ItemRarity::Rare);
    const FakeData& car = TheCatalogue().Add(UpgradeableType::Repeater, "DunmoreCar");
    const FakeData& diner = TheCatalogue().Add(UpgradeableType::Business, "Diner");
    const FakeData& hat = TheCatalogue().Add(UpgradeableType::Costume, "Hat");
};

}  // namespace

TEST_F(UserProgressDataTest, AFreshRecordReadsTheDefaultsOfItsKeys) {
    UserProgressData& record = *permanent;
    EXPECT_TRUE(record.isFirstStart());
    EXPECT_EQ(record.seasonIndex(), 0);
    EXPECT_EQ(record.cashCrateLevel(), 1);
    EXPECT_EQ(record.highestCharacterLevel(), 1);
    EXPECT_EQ(record.highestBusinessLevel(), 0);
    EXPECT_EQ(record.highestCostumeLevel(), 1);
    EXPECT_EQ(record.lastCrateCollectTime(), Engine::DateTime::MinValue());
    EXPECT_TRUE(record.goalsOpen());
    // Once read, these defaults are present in the record's data under their keys and are not just
    // answered by the accessors.
    for (const char* key : {"isFirstStart", "season", "cashCrateLevel", "highestCharacterLevel"})
        EXPECT_TRUE(record.data().ContainsKey(key)) << key;
    std::vector<std::string> names;
    auto watch = record.PropertyChanged.Subscribe(
        [&](UserProgressData&, const std::string& name) { names.push_back(name); });
    // The same season set twice raises one change, while cashPerSecond below raises on each call,
    // even for an equal value. The expected list therefore has one "season" and two
    // "cashPerSecond".
    record.SetSeasonIndex(4);
    record.SetSeasonIndex(4);
    record.SetCashPerSecond(0);
    record.SetCashPerSecond(0);
    EXPECT_EQ(names, (std::vector<std::string>{"season", "cashPerSecond", "cashPerSecond"}));
}

TEST_F(UserProgressDataTest, EntriesWithoutDesignDataAreHiddenNotDeleted) {
    permanent->AddItemToListProperty(GSObjectPtr(Item<TestBusiness>("Diner")), "businesses");
    // This name has no catalogue entry. The accessor leaves it out, but the stored list keeps it,
    // so a player does not lose the item while its data is absent.
    permanent->AddItemToListProperty(GSObjectPtr(Item<TestBusiness>("Gone")), "businesses");
    EXPECT_EQ(Names(permanent->businesses(), "businesses"), std::vector<std::string>{"Diner"});
    EXPECT_EQ(Stored(*permanent, "businesses"), (std::vector<std::string>{"Diner", "Gone"}));

    TheCatalogue().Add(UpgradeableType::Business, "Gone");
    // A new record given the same stored list, as after a load. With the data now in the
    // catalogue, the hidden entry appears again in its old place.
    UserProgressData reloaded;
    reloaded.SetListProperty<GSObjectPtr>("businesses",
                                          permanent->GetListProperty<GSObjectPtr>("businesses"));
    EXPECT_EQ(Names(reloaded.businesses(), "businesses"), (std::vector<std::string>{"Diner", "Gone"}));
}

TEST_F(UserProgressDataTest, AddingACharacterChecksItsDataAndTheListsAndRaisesInOrder) {
    std::vector<std::string> seen;
    // All the listeners and the follow-up write to one list, so its order is the order in which
    // they ran.
    auto any =
        permanent->onAbstractCharacterAdded.Subscribe([&](IUpgradeable&) { seen.push_back("abstract"); });
    auto character =
        permanent->onCharacterAdded.Subscribe([&](IUpgradeable&) { seen.push_back("character"); });
    auto count = permanent->PropertyChanged.Subscribe(
        [&](UserProgressData&, const std::string& name) { seen.push_back(name); });
    PlayerRecordSources::Edit().afterUnlock = [&](UserProgressData&, const PlayerItemUnlock& unlock) {
        seen.push_back("unlock " + unlock.dataName + " " + unlock.source);
    };
    permanent->InitializeLookupSystem();
    EXPECT_TRUE(permanent->AddCharacter(Item<TestCharacter>("Ada"), false, "Crate", "Gold"));
    EXPECT_FALSE(permanent->AddCharacter(Item<TestCharacter>("Ada"), false, "Crate", "Gold")) << "owned";
    EXPECT_FALSE(permanent->AddCharacter(Item<TestCharacter>("Nobody"), false, "Crate", "Gold")) << "no data";
    // One successful add leaves these four steps: the count, the unlock follow-up, then the
    // general event before the specific one. The two refused adds leave no trace at all.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"characterCount", "unlock Ada Crate", "abstract", "character"}));
    EXPECT_TRUE(permanent->HasUnlockedCharacter(ada));
    EXPECT_NE(permanent->GetUpgradeableFromData(UpgradeableType::Character, &ada), nullptr);

    EXPECT_TRUE(permanent->AddCostume(Item<TestCostume>("Hat"), false, "", ""));
    EXPECT_FALSE(permanent->AddCostume(Item<TestCostume>("Hat"), false, "", ""));
    EXPECT_EQ(permanent->costumes().size(), 1u);
    // Asking with data of the wrong kind throws instead of answering false, so the mistake cannot
    // pass for a character that is not owned.
    EXPECT_THROW(permanent->HasUnlockedAbstractCharacter(hat), Moorfield::Core::NotImplementedException);
}

TEST_F(UserProgressDataTest, RemovingAnItemTakesItsCardsFromItsOwnWorldOnly) {
    // The current mode is deliberately not the world the character is removed from. If the removal
    // followed the mode, it would take the permanent world's 4 cards and leave the event's 6.
    mode = UserDataContent::Permanent;
    const auto eventAda = Item<TestCharacter>("Ada");
    event->AddCharacter(eventAda, false, "", "");
    permanent->cards()->AddCards(ada, 4, {}, int32_t(UserDataContent::Permanent));
    event->cards()->AddCards(ada, 6, {}, int32_t(UserDataContent::TimeLimitedEvent));

    event->RemoveCharacter(eventAda);
    EXPECT_EQ(event->cards()->GetCardAmount("Ada"), 0);
    EXPECT_EQ(permanent->cards()->GetCardAmount("Ada"), 4);
    EXPECT_TRUE(event->characters().empty());
    EXPECT_FALSE(event->HasUnlockedCharacter(ada));
}

TEST_F(UserProgressDataTest, AnOldSavesLegacyCharacterBecomesARepeaterAndKeepsItsCards) {
    // The converted entry is checked by type name further down. This makes sure the name belongs
    // to the game's own class and not to a test double.
    ASSERT_EQ(&Repeater::StaticType(),
              Moorfield::Core::TypeRegistry::GetType("Repeater"));  // the game's record
    const Engine::DateTime started(2024, 5, 6, 7, 8, 9, Engine::DateTimeKind::Utc);
    // A character entry whose name is that of a repeater in the catalogue, which is what marks it
    // for conversion.
    auto legacy = Item<TestCharacter>("DunmoreCar");
    legacy->SetProperty(int32_t(3), "level");
    // The start time sits under the old key here and is expected under "startTimeUtc" afterwards,
    // with the same value.
    legacy->SetProperty(started, "repeaterStartTimeUtc");
    permanent->AddItemToListProperty(GSObjectPtr(legacy), "characters");
    permanent->AddItemToListProperty(GSObjectPtr(Item<TestCharacter>("Ada")), "characters");
    permanent->cards()->AddCards(car, 7, {}, int32_t(UserDataContent::Permanent));

    // The read itself converts: the entry leaves the stored characters and joins the stored
    // repeaters, with its name and level carried over.
    const std::vector<GSObjectPtr> repeaters = permanent->repeaters();
    ASSERT_EQ(repeaters.size(), 1u);
    EXPECT_EQ(repeaters[0]->GetType().FullName(), "Repeater");
    EXPECT_EQ(repeaters[0]->GetProperty<std::string>("repeaterDataName"), "DunmoreCar");
    EXPECT_EQ(repeaters[0]->GetProperty<int32_t>("level"), 3);
    EXPECT_EQ(repeaters[0]->GetProperty<Engine::DateTime>("startTimeUtc"), started);
    EXPECT_EQ(Stored(*permanent, "characters"), std::vector<std::string>{"Ada"});
    EXPECT_EQ(Stored(*permanent, "repeaters"), std::vector<std::string>{"DunmoreCar"});
    // The conversion must not go through the ordinary removal of a character, which would take
    // these cards with it.
    EXPECT_EQ(permanent->cards()->GetCardAmount("DunmoreCar"), 7);
}

TEST_F(UserProgressDataTest, ANamelessRepeaterTakesTheLegacyNameOnlyWhenNoneHasIt) {
    struct Case {
        std::vector<std::string> stored;
        std::vector<std::string> after;
    };
    // In the first case nobody has the legacy name, so the nameless entry gets it. In the second
    // it is taken, and giving it out again would make two repeaters of one name, so the entry
    // stays nameless.
    for (const Case& c :
         {Case{{"Van", ""}, {"Van", "DunmoreCar"}}, Case{{"DunmoreCar", ""}, {"DunmoreCar", ""}}}) {
        UserProgressData record;
        for (const std::string& name : c.stored) {
            auto repeater = std::make_shared<TestRepeater>();
            // A nameless entry has no name property at all, and DataNameOf reports it as an empty
            // string.
            if (!name.empty())
                repeater->SetProperty(name, "repeaterDataName");
            record.AddItemToListProperty(GSObjectPtr(repeater), "repeaters");
        }
        // Called for its effect on the stored list; the result is not needed.
        record.repeaters();
        EXPECT_EQ(Stored(record, "repeaters"), c.after);
    }
}

TEST_F(UserProgressDataTest, ALocalAdBonusEndMovesToUtcOnRead) {
    const Engine::DateTime local(2026, 7, 1, 12, 0, 0, Engine::DateTimeKind::Local);
    // Stored under the old key, as local time. The first read converts it into the UTC property
    // and sets the old key to its minimum, which marks it as done.
    permanent->SetProperty(local, "adBonusEndTime");
    EXPECT_EQ(permanent->adBonusEndTimeUtc(), local.ToUniversalTime());
    EXPECT_EQ(permanent->GetProperty<Engine::DateTime>("adBonusEndTime"), Engine::DateTime::MinValue());
    // A second read has to give the same moment. Converting again would shift it by the zone's
    // offset once more.
    EXPECT_EQ(permanent->adBonusEndTimeUtc(), local.ToUniversalTime());
}

TEST_F(UserProgressDataTest, CleanKeepsTheFirstOfEachNameAndNothingElse) {
    // Added straight to the list, because AddCharacter would refuse the second "Ada".
    for (const char* name : {"Ada", "Bea", "Ada"})
        permanent->AddItemToListProperty(GSObjectPtr(Item<TestCharacter>(name)), "characters");
    for (const char* name : {"Diner", "Diner"})
        permanent->AddItemToListProperty(GSObjectPtr(Item<TestBusiness>(name)), "businesses");
    const auto goal = permanent->easyGoalState();
    goal->SetCashCollected(5);
    goal->CompleteGoalIndex(0);
    int raised = 0;
    // Subscribed after the setup, so the count covers Clean alone, which changes the lists without
    // raising anything.
    auto watch =
        permanent->PropertyChanged.Subscribe([&](UserProgressData&, const std::string&) { ++raised; });
    permanent->Clean();
    EXPECT_EQ(Stored(*permanent, "characters"), (std::vector<std::string>{"Ada", "Bea"}));
    EXPECT_EQ(Stored(*permanent, "businesses"), std::vector<std::string>{"Diner"});
    EXPECT_EQ(goal->cashCollected(), 5) << "Clean passes on to no sub-record";
    // Clean is no reset: the goal completed above still counts.
    EXPECT_EQ(permanent->goal(), 1);
    EXPECT_EQ(raised, 0);
}

TEST_F(UserProgressDataTest, ResetToDefaultsDropsOrResetsTheBusinesses) {
    // With false the businesses are dropped from the record; with true they stay and each is reset
    // in place.
    for (const bool businessReset : {false, true}) {
        UserProgressData record;
        const auto business = Item<TestBusiness>("Diner");
        record.AddBusiness(business);
        record.AddCharacter(Item<TestCharacter>("Ada"), false, "", "");
        record.SetCash(50);
        record.SetSeasonIndex(3);
        record.SetHighestCostumeLevel(4);
        // Unlike Clean, the reset reaches into the goal records, so both the collected cash and
        // the completed goal must be gone afterwards.
        record.hardGoalState()->SetCashCollected(9);
        record.hardGoalState()->CompleteGoalIndex(2);
        record.cards()->AddCards(ada, 2, {}, int32_t(UserDataContent::Permanent));
        record.ResetToDefaultValues(businessReset);
        EXPECT_EQ(record.hardGoalState()->cashCollected(), 0);
        EXPECT_EQ(record.goal(), 0);
        EXPECT_EQ(record.cash(), 0);
        EXPECT_EQ(record.seasonIndex(), 0);
        EXPECT_EQ(record.highestCostumeLevel(), 4) << "left as it was";
        EXPECT_TRUE(record.characters().empty());
        EXPECT_EQ(record.businesses().size(), businessReset ? 1u : 0u);
        // The business is still held by the test, so its calls can be read even after the record
        // dropped it. A dropped business is not reset on the way out.
        EXPECT_EQ(business->calls,
                  businessReset ? std::vector<std::string>{"reset"} : std::vector<std::string>{});
    }
}

TEST_F(UserProgressDataTest, DefaultsGiveEveryBusinessAnEntryButOnlyDefaultCharactersAndMissingCostumes) {
    const FakeData& bea = TheCatalogue().Add(UpgradeableType::Character, "Bea");
    const FakeData& cap = TheCatalogue().Add(UpgradeableType::Costume, "Cap");
    UserProgressData::DefaultItems items;
    // Makes an empty item of the kind the data asks for. Which items are asked for is decided by
    // UnlockDefaults and the two rules below.
    items.make = [](const IProgressData& data) -> GSObjectPtr {
        switch (data.GetAssociatedUpgradeableType()) {
            case UpgradeableType::Business:
                return Item<TestBusiness>(data.GetDataName());
            case UpgradeableType::Repeater:
                return Item<TestRepeater>(data.GetDataName());
            case UpgradeableType::Costume:
                return Item<TestCostume>(data.GetDataName());
            default:
                return Item<TestCharacter>(data.GetDataName());
        }
    };
    items.ownedByDefault = [&](const IProgressData& data) { return &data == &ada || &data == &car; };
    // Bea has a default costume but is not owned by default, so her Cap must not appear in any of
    // the runs.
    items.defaultCostume = [&](const IProgressData& data) -> const IProgressData* {
        return &data == &ada ? &hat : &data == &bea ? &cap : nullptr;
    };
    permanent->InitializeLookupSystem();
    // The null entry is skipped. Diner gets its record without being owned by default, whereas Ada
    // and the car are added because the rule above names them, and Bea is left out.
    permanent->UnlockDefaults({&diner, nullptr, &ada, &bea, &car}, items);
    EXPECT_EQ(Stored(*permanent, "businesses"), std::vector<std::string>{"Diner"});
    EXPECT_EQ(Stored(*permanent, "characters"), std::vector<std::string>{"Ada"});
    EXPECT_EQ(Stored(*permanent, "repeaters"), std::vector<std::string>{"DunmoreCar"});
    EXPECT_TRUE(Stored(*permanent, "costumes").empty())
        << "an owned character's costume comes with its unlock";

    // Run again (a later start): the owned character gets its missing costume once.
    permanent->UnlockDefaults({&diner, &ada, &bea}, items);
    permanent->UnlockDefaults({&ada}, items);
    EXPECT_EQ(Stored(*permanent, "businesses"), std::vector<std::string>{"Diner"});
    EXPECT_EQ(Stored(*permanent, "costumes"), std::vector<std::string>{"Hat"});
}

TEST_F(UserProgressDataTest, TheSubscriptionRepeaterJoinsOnceWithoutAnalyticsAndIsPreparedBeforeTheEvents) {
    std::vector<std::string> seen;
    auto added = permanent->onRepeaterAdded.Subscribe([&](IUpgradeable&) { seen.push_back("added"); });
    // Registered to show that it stays silent: the expected list has no "unlock follow-up", unlike
    // an ordinary add.
    PlayerRecordSources::Edit().afterUnlock = [&](UserProgressData&, const PlayerItemUnlock&) {
        seen.push_back("unlock follow-up");
    };
    const auto prepare = [&] { seen.push_back("prepared"); };
    EXPECT_TRUE(permanent->ActivateSubscriptionRepeater(Item<TestRepeater>("DunmoreCar"), prepare));
    // Refused because the repeater is already there. It stops before the preparation, so the list
    // holds a single "prepared".
    EXPECT_FALSE(permanent->ActivateSubscriptionRepeater(Item<TestRepeater>("DunmoreCar"), prepare));
    EXPECT_EQ(seen, (std::vector<std::string>{"prepared", "added"}));
    EXPECT_TRUE(permanent->HasUnlockedRepeater(car));

    // After the removal the lookup by data gives null as well, and that is what lets the next
    // activation succeed.
    permanent->RemoveRepeater(permanent->repeaters()[0]);
    EXPECT_EQ(permanent->GetUpgradeableFromData(UpgradeableType::Repeater, &car), nullptr);
    EXPECT_TRUE(permanent->ActivateSubscriptionRepeater(Item<TestRepeater>("DunmoreCar"), prepare))
        << "a lapsed subscription's repeater comes back";
}

TEST_F(UserProgressDataTest, BrokenSavedValuesReadAsTheirDefaultsInsteadOfFailingEveryRead) {
    using Record = UserProgressData;
    struct Case {
        const char* key;
        std::function<void(Record&)> store;
        std::function<bool(Record&)> readsDefault;
    };
    // The damage is of three sorts: a value of the wrong type, a number that is not one, and a
    // number out of range, since 1e20 is far above the 2147483647 an int32 can hold. The default
    // need not be zero or empty: a broken isFirstStart reads as true.
    const std::vector<Case> cases = {
        {"cash", [](Record& r) { r.SetProperty(std::string("lots"), "cash"); },
         [](Record& r) { return r.cash() == 0; }},
        {"liquors", [](Record& r) { r.SetProperty(std::nan(""), "liquors"); },
         [](Record& r) { return r.liquors() == 0; }},
        {"season", [](Record& r) { r.SetProperty(std::string("two"), "season"); },
         [](Record& r) { return r.seasonIndex() == 0; }},
        {"season", [](Record& r) { r.SetProperty(1e20, "season"); },
         [](Record& r) { return r.seasonIndex() == 0; }},
        {"isFirstStart", [](Record& r) { r.SetProperty(std::string("maybe"), "isFirstStart"); },
         [](Record& r) { return r.isFirstStart(); }},
        {"businesses", [](Record& r) { r.SetProperty(int32_t(5), "businesses"); },
         [](Record& r) { return r.businesses().empty(); }},
        {"repeaters", [](Record& r) { r.SetProperty(std::string("x"), "repeaters"); },
         [&](Record& r) { return r.repeaters().empty() && !r.HasUnlockedRepeater(car); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        UserProgressData record;
        c.store(record);
        // Cleared after the damage is stored, so an error found below comes from the read.
        log.Clear();
        bool readsDefault = false;
        EXPECT_NO_THROW(readsDefault = c.readsDefault(record));
        EXPECT_TRUE(readsDefault);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.key));
        log.Clear();
        // The first read replaced the damaged value, so this one finds a good value and logs
        // nothing. Without the repair the same error would be logged on every read.
        EXPECT_NO_THROW(c.readsDefault(record));
        EXPECT_EQ(log.Count(Engine::LogType::Error), 0u) << "repaired once";
    }
    // A balance below 0 is a balance, not damage.
    permanent->SetCash(-5);
    EXPECT_EQ(permanent->cash(), -5);
}

}  // namespace user_progress_data_test
