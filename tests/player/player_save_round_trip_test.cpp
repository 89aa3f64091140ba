/*
 * Sends a whole player save through the local store and reads it back through the records' own
 * getters. The fixture builds one root from the user, permanent and event records, turns it into
 * JSON text, stores that text under each category and loads a fresh tree from the files. The tests
 * then compare the loaded tree with what was set, check how amounts below zero are repaired on the
 * first read, and bring a save of an earlier layout up to the current one with Clean(). Values
 * under test are set on the fixture's records before the round trip, and the checks read the
 * loaded ones.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/types/TypeRegistry.h"
#include "economy/repeaters/Repeater.h"
#include "player/PlayerTesting.h"
#include "player/records/Cards.h"
#include "player/records/FacebookConnectState.h"
#include "player/records/GoalState.h"
#include "player/records/SaveRoots.h"
#include "player/records/Shards.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "save/JSONParser.h"
#include "save/LocalStoreService.h"
#include "save/SaveJsonWriter.h"
#include "support/TempFolder.h"

// Ties each test item type to a registered name and to GSObject as its base. The characters and
// businesses that the tests put into a save are of these types.
MOORFIELD_GSOBJECT_TYPE(PlayerTesting::TestCharacter, Moorfield::GenericStore::GSObject,
                        "Testing.TestCharacter");
MOORFIELD_GSOBJECT_TYPE(PlayerTesting::TestRepeater, Moorfield::GenericStore::GSObject,
                        "Testing.TestRepeater");
MOORFIELD_GSOBJECT_TYPE(PlayerTesting::TestCostume, Moorfield::GenericStore::GSObject, "Testing.TestCostume");
MOORFIELD_GSOBJECT_TYPE(PlayerTesting::TestBusiness, Moorfield::GenericStore::GSObject,
                        "Testing.TestBusiness");

namespace player_save_round_trip_test {

using namespace PlayerTesting;
using namespace Moorfield::GenericStore;

namespace {

constexpr const char* kKey = "Q7b2Xk9LmP4rT8vW1zN6cY3hJ5dF0gS2aE7uI9oK4lM8nB1vC6xZ3qR5tY0pA2w";

// Saves a root through the local store's signed files and loads it back.
class PlayerSaveTest : public PlayerRecordsTest {
protected:
    // gtest makes a new fixture for each test, so each one starts with its own folder and a newly
    // activated service.
    PlayerSaveTest() {
        LocalStoreService::SetFileSigningKey(kKey);
        for (Category category : kAllCategories)
            service.ActivateCategory(category, std::nullopt, folder.path);
    }
    // The signing key is set through a static function and would outlast this fixture, so it is
    // replaced here before other tests run.
    ~PlayerSaveTest() override { LocalStoreService::SetFileSigningKey(""); }

    // Saves the same text under each category, then loads once. The result is a separate tree:
    // later changes to the fixture's records do not show in it.
    GSObjectPtr RoundTrip(const GSObjectPtr& root) {
        JSONParser parser;
        const std::string text = WriteSaveJson(parser.RootSerialize(*root));
        for (Category category : kAllCategories)
            service.Save(category, text, [](GSErrorOpt error) { EXPECT_FALSE(error) << error->message; });
        GSObjectPtr loaded;
        // The callback fills a local by reference, so this relies on Load calling it before
        // returning. If it is not called, the result is null, which is why callers check it.
        service.Load([&](GSSelectionType, LoadMethod, GSObjectPtr read, GSErrorOpt error) {
            EXPECT_FALSE(error) << error->message;
            loaded = std::move(read);
        });
        return loaded;
    }
    // The three property names are the ones the tests ask for after a load. The player record
    // needs no entry of its own, as it is reached through the user record.
    GSObjectPtr Root() {
        auto root = std::make_shared<GSObject>();
        root->SetProperty(GSObjectPtr(user), "user");
        root->SetProperty(GSObjectPtr(permanent), "progress");
        root->SetProperty(GSObjectPtr(event), "event");
        return root;
    }

    // Declared before the service, so the folder is made first and destroyed last, and the service
    // does not outlive the folder it was given.
    Testing::TempFolder folder;
    LocalStoreService service;
};

}  // namespace

TEST_F(PlayerSaveTest, TheRootRecordsAndTheirInventoriesReadBackAsWritten) {
    // "Ada" and "Diner" go into the catalogue before the items and cards below use those names.
    const FakeData& ada = TheCatalogue().Add(UpgradeableType::Character, "Ada");
    TheCatalogue().Add(UpgradeableType::Business, "Diner");
    user->SetIsNew(false);
    player->SetZoltCoins(12);
    player->SetMusicOn(false);
    player->UpdateTosVersionViewed(4);
    player->MarkNewsAsSeen(9);
    player->AddClaimedCreditID("credit-1");
    player->shards()->AddShards("Generic", 5, {});
    permanent->SetCash(1234.5);
    permanent->SetLiquors(7);
    permanent->SetSeasonIndex(2);
    permanent->SetIsFirstStart(false);
    permanent->AddBusiness(Item<TestBusiness>("Diner"));
    permanent->AddCharacter(Item<TestCharacter>("Ada"), false, "", "");
    permanent->cards()->AddCards(ada, 3, {}, int32_t(UserDataContent::Permanent));
    event->SetContentName("Spring");
    player->facebookConnectState()->SetFacebookAppId("fb-1");
    permanent->easyGoalState()->CompleteGoalIndex(4);
    // Differs from the permanent record's 1234.5, so a load that mixed up the two progress records
    // would fail a cash check.
    event->SetCash(5);

    const GSObjectPtr loaded = RoundTrip(Root());
    ASSERT_TRUE(loaded);
    auto readUser = loaded->GetProperty<std::shared_ptr<User>>("user");
    auto readPermanent = loaded->GetProperty<std::shared_ptr<UserProgressData>>("progress");
    auto readEvent = loaded->GetProperty<std::shared_ptr<UserProgressData>>("event");
    // Stops the test here if a record is missing or of another type, before the getters below
    // dereference it.
    ASSERT_TRUE(readUser && readPermanent && readEvent);
    const std::shared_ptr<UserData> readPlayer = readUser->userData();
    EXPECT_FALSE(readUser->isNew());
    EXPECT_EQ(readPlayer->zoltCoins(), 12);
    EXPECT_FALSE(readPlayer->musicOn());
    EXPECT_FALSE(readPlayer->ShouldViewTos(4));
    EXPECT_TRUE(readPlayer->HasSeenNews(9));
    EXPECT_EQ(readPlayer->claimedCreditIDs(), std::vector<std::string>{"credit-1"});
    EXPECT_EQ(readPlayer->shards()->GetShardAmount("Generic"), 5);
    EXPECT_EQ(readPermanent->cash(), 1234.5);
    EXPECT_EQ(readPermanent->liquors(), 7);
    EXPECT_EQ(readPermanent->seasonIndex(), 2);
    EXPECT_FALSE(readPermanent->isFirstStart());
    EXPECT_EQ(readPermanent->businesses().size(), 1u);
    EXPECT_EQ(readPermanent->characters().size(), 1u);
    EXPECT_EQ(readPermanent->cards()->GetCardAmount("Ada"), 3);
    EXPECT_EQ(readEvent->contentName(), "Spring");
    // One goal was completed, the one with index 4. The expected 1 is not that index.
    EXPECT_EQ(readPermanent->goal(), 1);
    EXPECT_EQ(readPlayer->facebookConnectState()->facebookAppId(), "fb-1");
    EXPECT_EQ(readEvent->cash(), 5);
    // Neither the user record nor the player record may carry any of these keys after the load;
    // the || makes a key in either of them a failure.
    for (const char* runtime : {"playerId", "purchased", "sessionCount"})
        EXPECT_FALSE(readUser->data().ContainsKey(runtime) || readPlayer->data().ContainsKey(runtime))
            << runtime;
}

// A signed save whose liquor or ZoltCoins are below 0 (or no number) reads
// them as 0 with a logged error, once; its cash below 0 stays, as cash may go
// below 0.
TEST_F(PlayerSaveTest, ASignedSavesNegativeLiquorAndZoltCoinsReadAsZeroWithALoggedError) {
    // Cutting -0.5 to a whole number would also give 0, so only the logged error shows that it was
    // repaired. NaN is not less than 0 in a comparison, so a plain sign check would let it
    // through. JSON has no number form for NaN or infinity, so these two also test how such values
    // pass through the text.
    const double cases[] = {-1,
                            -0.5,
                            -40,
                            -std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::infinity()};
    for (const double stored : cases) {
        SCOPED_TRACE(stored);
        // SetProperty writes straight under the key, past SetZoltCoins and the liquor setter, so
        // the bad value reaches the save as it is.
        player->SetProperty(stored, UserData::ZOLT_COINS);
        permanent->SetProperty(stored, UserProgressData::LIQUOR_PROPERTY);
        event->SetProperty(stored, UserProgressData::LIQUOR_PROPERTY);
        permanent->SetCash(-5);
        const GSObjectPtr loaded = RoundTrip(Root());
        ASSERT_TRUE(loaded);
        const auto readUser = loaded->GetProperty<std::shared_ptr<User>>("user");
        const auto readPermanent = loaded->GetProperty<std::shared_ptr<UserProgressData>>("progress");
        const auto readEvent = loaded->GetProperty<std::shared_ptr<UserProgressData>>("event");
        ASSERT_TRUE(readUser && readPermanent && readEvent);
        // Cleared after the load and just before the getters, so the three errors counted below
        // come from these reads: one for ZoltCoins and one for the liquor of each progress record.
        log.Clear();
        EXPECT_EQ(readUser->userData()->zoltCoins(), 0);
        EXPECT_EQ(readPermanent->liquors(), 0);
        EXPECT_EQ(readEvent->liquors(), 0);
        EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "zoltCoins"));
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "liquors"));
        EXPECT_EQ(readPermanent->cash(), -5);
        // The second reads must find the repaired 0 in the record itself. A getter that only
        // corrected its return value would log again.
        log.Clear();
        EXPECT_EQ(readUser->userData()->zoltCoins(), 0);
        EXPECT_EQ(readPermanent->liquors(), 0);
        EXPECT_EQ(log.Count(Engine::LogType::Error), 0u) << "repaired once";
    }
}

TEST_F(PlayerSaveTest, AnOldLayoutSaveKeepsTheTermsTheFirstStartAndTheLegacyRepeatersCards) {
    // Compares addresses: the name must lead to the game's own Repeater type, or the conversion
    // below would be tested against some other type.
    ASSERT_EQ(&Repeater::StaticType(),
              Moorfield::Core::TypeRegistry::GetType("Repeater"));  // the game's record
    // Written as the earlier layout kept it.
    const FakeData& car = TheCatalogue().Add(UpgradeableType::Repeater, "DunmoreCar");
    // The earlier layout keeps both values on the player record. In the new one the terms version
    // is under "tosLastVersionViewed" and the first-start flag is on the permanent progress.
    player->SetProperty(int32_t(3), "tosVersionViewed");
    player->SetProperty(false, "isFirstStart");
    // A character whose name the catalogue lists as a repeater. Its level 2 is the mark by which
    // it is recognised after the move.
    auto legacy = Item<TestCharacter>("DunmoreCar");
    legacy->SetProperty(int32_t(2), "level");
    // Adds to the saved list directly and not through AddCharacter, to get the list as an old save
    // holds it.
    permanent->AddItemToListProperty(GSObjectPtr(legacy), "characters");
    permanent->cards()->AddCards(car, 7, {}, int32_t(UserDataContent::Permanent));

    const GSObjectPtr loaded = RoundTrip(Root());
    auto readUser = loaded->GetProperty<std::shared_ptr<User>>("user");
    auto readPermanent = loaded->GetProperty<std::shared_ptr<UserProgressData>>("progress");
    auto readEvent = loaded->GetProperty<std::shared_ptr<UserProgressData>>("event");
    // From here on the fixture's own pointers name the loaded records, so whatever goes through
    // them meets the same objects that Clean() changes.
    permanent = readPermanent;
    event = readEvent;
    readPermanent->Clean();

    EXPECT_FALSE(SaveRoots::IsFirstStart(readUser));
    EXPECT_FALSE(readUser->userData()->ShouldViewTos(3)) << "the accepted terms are not asked again";
    // Clean() has turned the one character into a repeater that keeps its level, and the 7 cards
    // are still found under the same name.
    ASSERT_EQ(readPermanent->repeaters().size(), 1u);
    EXPECT_EQ(readPermanent->repeaters()[0]->GetProperty<int32_t>("level"), 2);
    EXPECT_EQ(readPermanent->cards()->GetCardAmount("DunmoreCar"), 7);

    // Written again, the save holds only the new layout.
    const GSObjectPtr again = RoundTrip(loaded);
    auto againPlayer = again->GetProperty<std::shared_ptr<User>>("user")->userData();
    // Looks at the raw keys, because a getter's answer would not show whether the old entry is
    // still being written.
    EXPECT_FALSE(againPlayer->data().ContainsKey("tosVersionViewed"));
    EXPECT_FALSE(againPlayer->data().ContainsKey("isFirstStart"));
    EXPECT_EQ(againPlayer->GetProperty<int32_t>("tosLastVersionViewed"), 3);
    auto againPermanent = again->GetProperty<std::shared_ptr<UserProgressData>>("progress");
    EXPECT_FALSE(againPermanent->GetProperty<bool>("isFirstStart"));
    // One repeater and no characters: the item was moved, not copied.
    EXPECT_EQ(againPermanent->GetListProperty<GSObjectPtr>("repeaters").size(), 1u);
    EXPECT_TRUE(againPermanent->GetListProperty<GSObjectPtr>("characters").empty());
}

}  // namespace player_save_round_trip_test
