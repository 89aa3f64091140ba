/*
 * Checks three small player records: stored notifications looked up by name, id or position,
 * one-time offer credits, and the Facebook connection with its friends count. The first tests work
 * on records in memory and watch return values and raised events. The last one saves each record
 * under its own key and reads it back.
 */
#include "player/records/NotificationState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "player/PlayerRecordTesting.h"
#include "player/records/FacebookConnectState.h"
#include "player/records/OneTimeOffersState.h"

namespace notification_state_test {

namespace {

using Engine::DateTime;

// All entries share this fire time, so the tests tell them apart by id and name.
const DateTime kFire(2026, 9, 1, 8, 0, 0, Engine::DateTimeKind::Local);

TEST(NotificationState, TheFirstEntryOfANameIsTheOneFoundAndRemoved) {
    auto state = std::make_shared<NotificationState>();
    state->AddStoredNotification("1", "TimerTrunk", kFire);
    state->AddStoredNotification("2", "WelcomeBack", kFire);
    // A second entry with the same name is kept and does not replace the first. Looking up the
    // name gives "1", while id "3" still finds its own entry.
    state->AddStoredNotification("3", "TimerTrunk", kFire);
    EXPECT_EQ(state->GetIdForStoredNotification("TimerTrunk"), "1");
    EXPECT_EQ(state->GetNameForStoredNotification("3"), "TimerTrunk");
    EXPECT_EQ(state->GetIdForStoredNotification("Nothing"), "");
    EXPECT_EQ(state->GetNameForStoredNotification("9"), "");

    // Removes entry "1" alone. The later ones move up, so "2" is now at index 0 and "3" at index
    // 1, and an index held from before a removal may point at another entry. Removing an unknown
    // name changes nothing.
    state->RemoveStoredNotification("TimerTrunk");
    EXPECT_EQ(state->GetNumStoredNotifications(), 2);
    EXPECT_EQ(state->GetNthStoredNotificationId(0), "2");
    EXPECT_EQ(state->GetNthStoredNotificationId(1), "3");
    state->RemoveStoredNotification("Nothing");
    EXPECT_EQ(state->GetNumStoredNotifications(), 2);
}

TEST(NotificationState, IndexesOutsideTheListReadEmpty) {
    auto state = std::make_shared<NotificationState>();
    state->AddStoredNotification("1", "TimerTrunk", kFire);
    EXPECT_EQ(state->GetNthStoredNotificationName(0), "TimerTrunk");
    EXPECT_EQ(state->GetNthStoredNotificationFireTime(0), kFire);
    // One step outside each end of a list with one entry. Callers get an empty string or
    // DateTime::MinValue, so they have to compare against those to notice a bad index.
    for (int32_t index : {-1, 1}) {
        EXPECT_EQ(state->GetNthStoredNotificationName(index), "") << index;
        EXPECT_EQ(state->GetNthStoredNotificationId(index), "") << index;
        EXPECT_EQ(state->GetNthStoredNotificationFireTime(index), DateTime::MinValue()) << index;
    }
}

TEST(OneTimeOffersState, AllCreditsAreReceivedOnlyWithEveryFlag) {
    auto state = std::make_shared<OneTimeOffersState>();
    EXPECT_FALSE(state->allFreeOfferCreditsReceived());
    // Each pass sets all four flags again with exactly one of them off, so an
    // allFreeOfferCreditsReceived that forgot a flag would fail on that flag's pass.
    for (int missing = 0; missing < 4; ++missing) {
        state->SetFacebookLikeCreditReceived(missing != 0);
        state->SetTwitterCreditReceived(missing != 1);
        state->SetInstagramCreditReceived(missing != 2);
        state->SetEmailSignupCreditReceived(missing != 3);
        EXPECT_FALSE(state->allFreeOfferCreditsReceived()) << missing;
    }
    // The last pass left just the email flag off, so this completes the set.
    state->SetEmailSignupCreditReceived(true);
    EXPECT_TRUE(state->allFreeOfferCreditsReceived());
}

TEST(FacebookConnectState, ANewFriendsCountRaisesBothEventsInOrderAndAnEqualOneNeither) {
    auto state = std::make_shared<FacebookConnectState>();
    std::vector<std::string> raised;
    auto changed = state->PropertyChanged.Subscribe([&](const std::string& key) { raised.push_back(key); });
    auto counted = state->onFriendsCountChanged.Subscribe(
        [&](int32_t count) { raised.push_back("count " + std::to_string(count)); });
    state->SetFriendsCount(0);
    EXPECT_TRUE(raised.empty()) << "0 is what a fresh record reads";
    state->SetFriendsCount(12);
    state->SetFriendsCount(12);
    // The second 12 adds nothing. The property event comes before the count event, and a listener
    // may depend on that order.
    EXPECT_EQ(raised, (std::vector<std::string>{"friendsCount", "count 12"}));

    Engine::Testing::LogCapture log;
    // The log is captured from here, so the error counted below belongs to the negative count,
    // which leaves 12 in place.
    state->SetFriendsCount(-3);
    EXPECT_EQ(state->friendsCount(), 12);
    EXPECT_GT(log.Count(Engine::LogType::Error), 0u);
}

TEST(FacebookConnectState, AListenerMayDropTheRecord) {
    auto state = std::make_shared<FacebookConnectState>();
    int counts = 0;
    // Drops the test's pointer during the first of the two events. SetFriendsCount still has to
    // raise the second one, so the record must stay alive until both are out. The two
    // subscriptions outlive the record here.
    auto changed = state->PropertyChanged.Subscribe([&](const std::string&) { state.reset(); });
    auto counted = state->onFriendsCountChanged.Subscribe([&](int32_t) { ++counts; });
    state->SetFriendsCount(3);
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(counts, 1);
}

TEST(FacebookConnectState, TheConnectButtonShowsUntilTheCreditIsPaid) {
    auto state = std::make_shared<FacebookConnectState>();
    // A fresh record has no credit yet, so the button shows. Setting the credit is enough to hide
    // it.
    EXPECT_TRUE(state->canShowFacebookConnectButton());
    state->SetCreditReceived(true);
    EXPECT_FALSE(state->canShowFacebookConnectButton());
}

using SocialRecordsStoreTest = Testing::PlayerRecordStoreTest;

TEST_F(SocialRecordsStoreTest, TheNotificationAndSocialRecordsComeBackFromTheSave) {
    auto notifications = std::make_shared<NotificationState>();
    notifications->SetPermissionRequested(true);
    notifications->AddStoredNotification("7", "TimerTrunk", kFire);
    const auto loaded = SaveAndReload(notifications, "notificationState");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->permissionRequested());
    EXPECT_EQ(loaded->GetNumStoredNotifications(), 1);
    EXPECT_EQ(loaded->GetIdForStoredNotification("TimerTrunk"), "7");
    // The fire time has to come back equal to the local time that was stored, or the notification
    // would be taken for another moment.
    EXPECT_EQ(loaded->GetNthStoredNotificationFireTime(0), kFire);

    auto offers = std::make_shared<OneTimeOffersState>();
    offers->SetTwitterCreditReceived(true);
    const auto loadedOffers = SaveAndReload(offers, "oneTimeOffersState");
    ASSERT_NE(loadedOffers, nullptr);
    EXPECT_TRUE(loadedOffers->twitterCreditReceived());
    // A flag that was not set must read false after the load, so the Twitter credit does not
    // spread to its neighbours.
    EXPECT_FALSE(loadedOffers->instagramCreditReceived());

    auto facebook = std::make_shared<FacebookConnectState>();
    facebook->SetFacebookAppId("1234");
    facebook->SetFriendsCount(12);
    const auto loadedFacebook = SaveAndReload(facebook, "facebookConnectState");
    ASSERT_NE(loadedFacebook, nullptr);
    EXPECT_EQ(loadedFacebook->facebookAppId(), "1234");
    EXPECT_EQ(loadedFacebook->friendsCount(), 12);
}

}  // namespace

}  // namespace notification_state_test
