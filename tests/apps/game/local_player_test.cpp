/*
 * Checks how one player object, once installed, becomes the instance that several ports hand out,
 * and how its content mode is announced and reset. Tests that install the player build it on the
 * stack, query it through the ports or a business lookup, then install null, so that no slot keeps
 * the address of a destroyed object. The content-mode test calls the object directly and installs
 * nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/boot/BaseGameController.h"
#include "apps/game/LocalPlayer.h"
#include "economy/business/PlayerBusinessLookup.h"
#include "economy/records/BusinessData.h"
#include "player/ports/CostTables.h"
#include "player/ports/GoalCounters.h"
#include "player/ports/NotificationQueries.h"
#include "player/ports/PlayerBusinesses.h"
#include "player/ports/PlayerCards.h"
#include "player/ports/PlayerCollection.h"
#include "player/ports/PlayerRepeaters.h"
#include "player/ports/PlayerTrades.h"
#include "player/ports/Wallet.h"
#include "player/records/User.h"

namespace {

// The program's stand-in fills the slots of the ports its run reaches and no
// other, and empties them again.
TEST(LocalPlayerTest, TheStandInFillsTheSlotsOfItsPortsOnly) {
    Game::LocalUserDataService player;
    Game::LocalUserDataService::Install(&player);
    EXPECT_EQ(ContentMode::instance(), &player);
    EXPECT_EQ(PlayerState::instance(), &player);
    EXPECT_EQ(EventProgress::instance(), &player);
    EXPECT_EQ(SeasonProgress::instance(), &player);
    // These null checks also depend on nothing earlier in the process having left a port filled.
    EXPECT_EQ(Wallet::instance(), nullptr);
    EXPECT_EQ(PlayerCards::instance(), nullptr);
    EXPECT_EQ(GoalCounters::instance(), nullptr);
    EXPECT_EQ(CostTables::instance(), nullptr);
    EXPECT_EQ(PlayerBusinesses::instance(), nullptr);
    EXPECT_EQ(NotificationQueries::instance(), nullptr);
    EXPECT_EQ(PlayerRepeaters::instance(), nullptr);
    EXPECT_EQ(PlayerTrades::instance(), nullptr);
    EXPECT_EQ(PlayerCollection::instance(), nullptr);
    // The checks above are EXPECT, not ASSERT, so a failure there still reaches this clearing
    // step.
    Game::LocalUserDataService::Install(nullptr);
    EXPECT_EQ(ContentMode::instance(), nullptr);
    EXPECT_EQ(PlayerState::instance(), nullptr);
    EXPECT_EQ(EventProgress::instance(), nullptr);
    EXPECT_EQ(SeasonProgress::instance(), nullptr);
}

TEST(LocalPlayerTest, TheContentSwitchIsHeardOnceAndAResetGoesBackToNone) {
    Game::LocalUserDataService player;
    std::vector<std::pair<UserDataContent, UserDataContent>> heard;
    // The callback writes to heard by reference, so heard is declared first and outlives this
    // subscription local.
    auto listening = player.onContentChanged().Subscribe(
        [&](UserDataContent next, UserDataContent previous) { heard.emplace_back(next, previous); });
    EXPECT_EQ(player.contentMode(), UserDataContent::None);
    player.SetContentMode(UserDataContent::Permanent);
    player.SetContentMode(UserDataContent::Permanent);
    // Two identical calls leave one pair, new mode first: (Permanent, None). Comparing before
    // Reset leaves open whether Reset itself notifies.
    EXPECT_EQ(heard, (std::vector<std::pair<UserDataContent, UserDataContent>>{
                         {UserDataContent::Permanent, UserDataContent::None}}));
    player.Reset();
    EXPECT_EQ(player.contentMode(), UserDataContent::None);
}

// Without the player's businesses a business data finds no business, but still
// knows whether a player is loaded (no "not ready" warning once one is).
TEST(LocalPlayerTest, BusinessDataSeesTheLoadedPlayerButNoBusiness) {
    Game::LocalUserDataService player;
    Game::LocalUserDataService::Install(&player);
    BaseGameController controller;
    // A default User is enough to count as loaded; none of its fields are set here.
    controller.user = std::make_shared<User>();
    BaseGameController::SetInstance(&controller);
    BusinessData diner;
    const AbstractBusinessData::PlayerBusiness found = PlayerBusinessOf(diner);
    EXPECT_TRUE(found.playerLoaded);
    // A null provider therefore does not mean that no player is loaded.
    EXPECT_EQ(found.provider, nullptr);
    EXPECT_FALSE(found.purchased);
    BaseGameController::SetInstance(nullptr);
    Game::LocalUserDataService::Install(nullptr);
}

}  // namespace
