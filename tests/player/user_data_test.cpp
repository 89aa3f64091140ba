/*
 * These tests write to the player's account record through its setters or straight into its
 * property store, then read back values, stored keys and raised events. They cover defaults
 * written on first read, the repair of damaged values, the move from older keys, and the
 * forwarding of calls to whichever progress record is current. Forwarding tests must call
 * MakeCurrent first, since without a current world a cash read throws. Raw property writes stand
 * for an older or broken save, and the first read through an accessor is what triggers the repair
 * or move.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Json.h"
#include "player/PlayerTesting.h"
#include "player/records/FacebookConnectState.h"
#include "player/records/SaveRoots.h"

namespace user_data_test {

using namespace PlayerTesting;
using Moorfield::GenericStore::PropertyValue;

namespace {

// The watch starts with the fixture, so it sees every property change of a test. It is declared
// after the list it fills and is destroyed before it, so the handler cannot write to a dead
// vector.
class UserDataTest : public PlayerRecordsTest {
protected:
    std::vector<std::string> Changes() {
        std::vector<std::string> names;
        for (const auto& [name, _] : changes)
            names.push_back(name);
        return names;
    }
    std::vector<std::pair<std::string, int>> changes;
    Engine::Subscription watch = player->PropertyChanged.Subscribe(
        [this](UserData&, const std::string& name) { changes.emplace_back(name, 0); });
};

}  // namespace

TEST_F(UserDataTest, AFreshRecordStoresTheDefaultsUnderTheirKeys) {
    struct Case {
        const char* key;
        std::function<void()> read;
        PropertyValue stored;
    };
    const std::vector<Case> cases = {
        {"musicOn", [&] { player->musicOn(); }, PropertyValue(true)},
        {"sfxOn", [&] { player->sfxOn(); }, PropertyValue(true)},
        {"lastScreenID", [&] { player->lastScreenID(); }, PropertyValue(int32_t(1))},
        {"zoltCoins", [&] { player->zoltCoins(); }, PropertyValue(0.0)},
        {"rateGameReminder", [&] { player->rateGameReminder(); }, PropertyValue(true)},
        {"hasSeenCostumeFTUE", [&] { player->hasSeenCostumeFTUE(); }, PropertyValue(false)},
        {"tosLastVersionViewed", [&] { player->_tosLastVersionViewed(); }, PropertyValue(int32_t(-1))},
        {"tosLastViewedUtc", [&] { player->_tosLastViewedUtc(); }, PropertyValue(std::string("01/01/0001"))},
        {"newsLastViewed", [&] { player->_newsLastViewed(); }, PropertyValue(int32_t(-1))},
        {"videoAdsWatchCount", [&] { player->videoAdsWatchCount(); }, PropertyValue(int32_t(0))},
        {"fcmToken", [&] { player->firebaseToken(); }, PropertyValue(std::string())},
        {"xsollaPackagesSaveDataSet", [&] { player->xsollaPackagesSaveDataSet(); },
         PropertyValue(std::string())},
    };
    for (const Case& c : cases) {
        // The read itself stores the default; nothing has been set before it. The raw lookup that
        // follows goes past the accessor, so a renamed key, such as fcmToken behind firebaseToken,
        // would fail here even though the accessor still worked.
        c.read();
        const PropertyValue* stored = player->data().TryGetValue(c.key);
        ASSERT_NE(stored, nullptr) << c.key;
        EXPECT_EQ(*stored, c.stored) << c.key;
    }
    EXPECT_FALSE(player->HasAcceptedAnyTos());
}

TEST_F(UserDataTest, NotifyWritesRaiseOnChangeWhileTheSettingsEventsRaiseOnEveryWrite) {
    std::vector<std::string> seen;
    auto coins = player->onZoltCoinsChanged.Subscribe([&](UserData&, double now, double old) {
        seen.push_back("coins " + std::to_string(int(old)) + "->" + std::to_string(int(now)));
    });
    auto music =
        player->onMusicChanged.Subscribe([&](bool on) { seen.push_back(on ? "music on" : "music off"); });
    player->SetZoltCoins(5);
    player->SetZoltCoins(5);
    // Music is already on by default, so neither write changes anything, yet both raise the
    // settings event. Neither appears in the list of property changes.
    player->SetMusicOn(true);
    player->SetMusicOn(true);
    player->SetRateGameReminder(false);
    player->SetLimitAppEventUsage(true);  // plain
    EXPECT_EQ(seen, (std::vector<std::string>{"coins 0->5", "music on", "music on"}));
    EXPECT_EQ(Changes(), (std::vector<std::string>{"zoltCoins", "rateGameReminder"}));
}

TEST_F(UserDataTest, TermsAndNewsFollowTheirVersions) {
    // Version 0 does not count as acceptance, so the player is still asked for version 1.
    player->UpdateTosVersionViewed(0);
    EXPECT_FALSE(player->HasAcceptedAnyTos());
    EXPECT_TRUE(player->ShouldViewTos(1));
    player->UpdateTosVersionViewed(3);
    EXPECT_TRUE(player->HasAcceptedAnyTos());
    EXPECT_FALSE(player->ShouldViewTos(3));
    EXPECT_NE(player->_tosLastViewedUtc(), Engine::DateTime::MinValue());
    player->ResetToS();
    // After a reset even version 0 has to be viewed, so the stored version must fall below 0, as
    // with the default of -1.
    EXPECT_TRUE(player->ShouldViewTos(0));

    player->MarkNewsAsSeen(3);
    // Marking an older item must not lower the stored number: after 3 and then 2, item 3 is still
    // seen.
    player->MarkNewsAsSeen(2);
    EXPECT_TRUE(player->HasSeenNews(3));
    EXPECT_FALSE(player->HasSeenNews(4));
    player->ResetSeenNews();
    EXPECT_FALSE(player->HasSeenNews(0));
}

TEST_F(UserDataTest, ACorruptedTermsDateIsReplacedWithTheEarliestDate) {
    // The samples are a day that does not exist, another layout, missing leading zeros and
    // letters. Only two-digit day, two-digit month and four-digit year, in that order, are
    // accepted.
    for (const char* text : {"31/02/2024", "2024-01-05", "1/1/2024", "aa/bb/cccc"}) {
        log.Clear();
        player->SetProperty(std::string(text), "tosLastViewedUtc");
        EXPECT_EQ(player->_tosLastViewedUtc(), Engine::DateTime::MinValue()) << text;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "value has been corrupted")) << text;
        // The stored text is replaced too, not just the returned value, so the damaged date does
        // not stay in the save.
        EXPECT_EQ(player->GetProperty<std::string>("tosLastViewedUtc"), "01/01/0001") << text;
    }
    // A leap day shows that the check follows the real calendar: 29 February exists in 2024, while
    // the 31st above does not.
    player->SetProperty(std::string("29/02/2024"), "tosLastViewedUtc");
    EXPECT_EQ(player->_tosLastViewedUtc(), Engine::DateTime(2024, 2, 29));
}

TEST_F(UserDataTest, AnEarlierLayoutsKeysMoveOnceToThePartsOwnPlaces) {
    // The layout before: the terms version under another key (0 = none) and
    // the permanent world's flag and active times in the root record.
    const Engine::DateTime active(2025, 6, 1, 10, 0, 0, Engine::DateTimeKind::Utc);
    player->SetProperty(int32_t(2), "tosVersionViewed");
    player->SetProperty(false, "isFirstStart");
    player->SetProperty(int32_t(7), "sessionCount");
    player->SetProperty(active, "lastPermanentProgressActiveTime");
    player->SetProperty(active, "lastEventProgressActiveTime");

    // The accessors are called before the old keys are checked, because reading is what moves a
    // value to its new place.
    EXPECT_FALSE(player->ShouldViewTos(2)) << "an accepted version is not asked again";
    EXPECT_FALSE(SaveRoots::IsFirstStart(user)) << "a returning player is not a first start";
    EXPECT_FALSE(permanent->isFirstStart());
    EXPECT_EQ(player->lastPermanentProgressActiveTime(), active);
    EXPECT_EQ(player->lastEventProgressActiveTime(), active);
    for (const char* old : {"tosVersionViewed", "isFirstStart", "sessionCount",
                            "lastPermanentProgressActiveTime", "lastEventProgressActiveTime"})
        EXPECT_FALSE(player->data().ContainsKey(old)) << old;
    EXPECT_EQ(player->GetProperty<int32_t>("tosLastVersionViewed"), 2);

    // A new-layout value is never overwritten by a stale old one.
    player->SetProperty(int32_t(1), "tosVersionViewed");
    // The new key already holds 2, so the old key's 1 must lose. Otherwise a leftover value could
    // undo a later acceptance.
    EXPECT_EQ(player->_tosLastVersionViewed(), 2);
}

// The account record follows one world at a time: setters write to it and its events are passed
// on. When the current world changes, the record must stop listening to the old one, or a change
// in a hidden world would look like a change in the visible one.
TEST_F(UserDataTest, ForwardingReadsTheCurrentWorldAndPassesItsEventsOn) {
    EXPECT_THROW(player->cash(), Moorfield::Core::InvalidOperationException);
    EXPECT_EQ(player->highestBusinessLevel(), 0) << "safe without a world";
    EXPECT_TRUE(player->businesses().empty());

    std::vector<std::string> cash;
    auto watchCash = player->onCashChanged.Subscribe([&](UserData&, double now, double old) {
        cash.push_back(std::to_string(int(old)) + "->" + std::to_string(int(now)));
    });
    MakeCurrent(permanent);
    player->SetCash(10);
    player->SetSeasonIndex(2);
    MakeCurrent(event);
    permanent->SetCash(20);  // no longer followed
    player->SetCash(3);
    EXPECT_EQ(event->cash(), 3);
    EXPECT_EQ(permanent->cash(), 20);
    // The second entry starts from 0, the event record's own cash, and not from the 10 or 20 of
    // the permanent one.
    EXPECT_EQ(cash, (std::vector<std::string>{"0->10", "0->3"}));
    EXPECT_EQ(Changes(), (std::vector<std::string>{"cash", "season", "cash"}));
    // The season number is the index plus one, so index 2 gives 3. It still comes from the
    // permanent record although the event is current.
    EXPECT_EQ(player->permanentSeasonNumber(), 3);
}

TEST_F(UserDataTest, TheWorldsAreFoundByContentAndTheBuyerPackFlagBySelection) {
    // A lookup must return one record, so Both and None fall back to the permanent one. Setting
    // the buyer pack flag with Both, in contrast, writes to the two records.
    EXPECT_EQ(UserData::GetUserProgressDataFromContent(UserDataContent::Both), permanent);
    EXPECT_EQ(UserData::GetUserProgressDataFromContent(UserDataContent::None), permanent);
    EXPECT_EQ(UserData::GetUserProgressDataFromContent(UserDataContent::TimeLimitedEvent), event);
    player->SetFtbPurchaseStateByContent(true, UserDataContent::Both);
    EXPECT_TRUE(permanent->didPurchaseFirstTimeBuyerPack());
    EXPECT_TRUE(event->didPurchaseFirstTimeBuyerPack());
    player->SetFtbPurchaseStateByContent(false, UserDataContent::TimeLimitedEvent);
    EXPECT_TRUE(permanent->didPurchaseFirstTimeBuyerPack());
    EXPECT_FALSE(event->didPurchaseFirstTimeBuyerPack());

    // With no source for progress records the lookup throws instead of handing back an empty
    // pointer.
    PlayerRecordSources::Edit().progress = nullptr;
    EXPECT_THROW(UserData::GetUserProgressDataFromContent(UserDataContent::Permanent),
                 Moorfield::Core::InvalidOperationException);
}

TEST_F(UserDataTest, TheFreeCrateTimerRestartsOnTheGameClock) {
    MakeCurrent(permanent);
    int collected = 0;
    auto watchCrate = player->onFreeCrateCollected.Subscribe([&] { ++collected; });
    const Engine::DateTime now(2026, 1, 2, 3, 4, 5);
    clock = now;
    // The 99 is there to be overwritten, so that the 0 after the reset cannot be a value that was
    // there from the start.
    player->SetSecondsSinceLastTimerTrunk(99);
    player->ResetFreeTrunkCrateTimer();
    EXPECT_EQ(player->lastCrateCollectTime(), now);
    EXPECT_EQ(player->secondsSinceLastTimerTrunk(), 0);
    EXPECT_EQ(collected, 1);
    // The clock stands still, so a collect time 90 seconds before it must give exactly 90.
    player->SetLastCrateCollectTime(now - Engine::TimeSpan::FromSeconds(90));
    EXPECT_EQ(player->secondsSinceLastTimerTrunk(), 90);
}

TEST_F(UserDataTest, ListsAndTestNamesKeepWhatTheyAreGiven) {
    player->AddClaimedCreditID("a");
    player->AddClaimedCreditID("a");
    // The same ID was added twice and one removal takes out one copy, so one "a" remains.
    player->RemoveClaimedCreditID("a");
    EXPECT_EQ(player->claimedCreditIDs(), std::vector<std::string>{"a"});
    player->AddCompletedEventID("Spring");
    EXPECT_TRUE(player->IsEventPreviouslyCompleted("Spring"));
    EXPECT_FALSE(player->IsEventPreviouslyCompleted("spring"));
    player->RemoveCompletedEvents();
    EXPECT_TRUE(player->completedEventIDs().empty());

    // The empty name and the second "shop" are dropped, and the first-seen order is kept.
    const std::vector<std::string> names = {"shop", "", "shop", "map"};
    EXPECT_TRUE(player->TryAddNewAbTestName(&names));
    EXPECT_FALSE(player->TryAddNewAbTestName(nullptr));
    EXPECT_EQ(player->GetListProperty<std::string>("abTestNameSet"),
              (std::vector<std::string>{"shop", "map"}));

    EXPECT_TRUE(player->TrySaveXsollaPackageData(R"({"pack1": {"count": 2}})"));
    EXPECT_FALSE(player->TrySaveXsollaPackageData("[1, 2"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Failed to save xsolla package data"));
    // The truncated JSON was refused before anything was written, so the earlier package data is
    // still there.
    EXPECT_EQ(player->xsollaPackagesSaveDataSet(), R"({"pack1": {"count": 2}})");
}

TEST_F(UserDataTest, TheAnalyticsUserSplitsThePermanentCash) {
    struct Case {
        double cash;
        const char* amount;
        int magnitude;
    };
    // The account id is fixed to an empty string, so the id check below does not depend on a
    // signed-in account.
    PlayerRecordSources::Edit().accountUid = [] { return std::string(); };
    player->facebookConnectState()->SetFacebookAppId("fb-9");
    // The amount is scaled down in steps of a thousand and printed with three decimals, and the
    // magnitude is the power of ten removed. 123456 gives 123.456 and 3, 1500000 gives 1.500 and
    // 6, and 999 needs no step.
    for (const Case& c : {Case{123456, "123.456", 3}, Case{999, "999.000", 0}, Case{1500000, "1.500", 6}}) {
        permanent->SetCash(c.cash);
        const Engine::Json stats = user->GetUserStats();
        EXPECT_EQ(stats["cashAmount"], c.amount) << c.cash;
        EXPECT_EQ(stats["cashMagnitude"], c.magnitude) << c.cash;
        EXPECT_EQ(stats["id"], "");
        EXPECT_EQ(stats["level"], 1);
        EXPECT_EQ(stats["facebookId"], "fb-9");
    }
    // Dividing infinity by a thousand leaves infinity, and NaN has no size at all, so both must
    // come back with exponent 0.
    for (const double odd : {INFINITY, NAN}) {
        const User::SplitDouble split = User::SplitDoubleIntoComponents(odd);
        EXPECT_EQ(split.exponent, 0);
    }
}

TEST_F(UserDataTest, BrokenSavedValuesOfTheAccountReadAsTheirDefaults) {
    // Text is stored where a number belongs, and infinity where a whole number belongs. Reads must
    // fall back to the default instead of throwing.
    player->SetProperty(std::string("lots"), "zoltCoins");
    player->SetProperty(std::string("x"), "tosLastVersionViewed");
    player->SetProperty(INFINITY, "newsLastViewed");
    EXPECT_EQ(player->zoltCoins(), 0);
    EXPECT_TRUE(player->ShouldViewTos(1));
    // The fallback has to be -1 here; with 0 the first news item would count as already seen.
    EXPECT_FALSE(player->HasSeenNews(0));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "zoltCoins"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "tosLastVersionViewed"));
    // Adding starts from the fallback of 0, so the balance becomes 2 and the account is usable
    // again.
    EXPECT_TRUE(player->AddZoltCoins(2));
    EXPECT_EQ(player->zoltCoins(), 2);
}

}  // namespace user_data_test
