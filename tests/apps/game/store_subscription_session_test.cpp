// The app store's subscription commands on the real program (development
// build, off screen, virtual clock), over a store folder named apart from the
// data folder (--store-dir), as a second install on the same store account:
// auto-renew switched off and on through the running store, each refusal said,
// the switch written into that folder's ledger and nothing into the data
// folder's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sdk/store/Ledger.h"
#include "support/TempFolder.h"
#include "tests/apps/game/ProgramScreens.h"

namespace store_subscription_session_test {

#ifndef MOORFIELD_PROGRAM
#error "MOORFIELD_PROGRAM names the game program"
#endif

namespace {

constexpr long kClockStart = 1900000000;  // seconds
constexpr int64_t kDayMs = 24 * 60 * 60 * 1000LL;

TEST(StoreSubscriptionSession, TheConsoleSwitchesAutoRenewOfTheStoreFoldersSubscription) {
    Testing::TempFolder folder;
    const std::string dir = folder.path;
    const std::string storeDir = dir + "/account";
    // The account's ledger, as the first install's store left it: a weekly subscription, active.
    Sdk::Store::Ledger ledger;
    ledger.sequence = 1;
    ledger.confirmed.push_back({"LAS.1.aa", "GPA.1111-2222-3333-44444"});
    const int64_t start = kClockStart * 1000LL - kDayMs;
    ledger.subscriptions.push_back({"LAS.1.aa", "GPA.1111-2222-3333-44444", "subscription_repeater_weekly",
                                    "tok", start, start + 7 * kDayMs, 0, 604800, 259200, 0, false, true});
    std::filesystem::create_directories(storeDir);
    Sdk::Store::SaveLedgerFile(storeDir + "/store-ledger.json", ledger);

    // The first start without its tutorial, into Main: the terms, the intro's clips, the starting character.
    // (A new player's path, with the tutorial on, through the same cancel and a second data folder on
    // the store account is tests/scenarios/game-subscription.)
    std::string script = "wait 1.5\ntap-node Accept\n";
    for (int clip = 0; clip < 3; ++clip)
        script += "wait 4\ntap-node Ok\n";
    script += "wait 3\ntap-node Unlock\nwait 2\ntap-node Continue\nwait 0.5\n";
    script +=
        "console store-subscription cancel subscription_repeater_weekly\n"
        "console store-subscription resume subscription_repeater_weekly\n"
        "console store-subscription cancel subscription_repeater_weekly\n"
        "console store-subscription cancel zoltcoins_pack_1\n"
        "console store-subscription pause subscription_repeater_weekly\n"
        "wait 1\nquit\n";
    {
        std::ofstream file(dir + "/session.input");
        file << script;
    }
    const std::string command = std::string(MOORFIELD_PROGRAM) +
                                " --offscreen --virtual-clock --clock-start " + std::to_string(kClockStart) +
                                " --no-tutorial --seed 1 --input " + dir + "/session.input --data-dir " +
                                dir + "/data --store-dir " + storeDir + " </dev/null >" + dir +
                                "/session.out 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = ProgramScreens::Slurp(dir + "/session.out");
    ASSERT_EQ(status, 0) << out;

    const auto at = [&](const std::string& text) { return out.find(text); };
    const size_t cancelled = at("[Store] the subscription subscription_repeater_weekly no longer renews");
    const size_t resumed = at("[Store] the subscription subscription_repeater_weekly renews again");
    ASSERT_NE(cancelled, std::string::npos) << out;
    ASSERT_NE(resumed, std::string::npos) << out;
    EXPECT_LT(cancelled, resumed);
    EXPECT_NE(out.find("no longer renews", resumed), std::string::npos) << "cancelled again\n" << out;
    EXPECT_NE(at("[Store] no active subscription zoltcoins_pack_1 to cancel"), std::string::npos) << out;
    EXPECT_NE(at("[Store] usage: store-subscription cancel|resume STORE-ID"), std::string::npos) << out;

    const auto reading = Sdk::Store::ReadLedgerFile(storeDir + "/store-ledger.json");
    ASSERT_TRUE(reading.ledger) << reading.problem;
    ASSERT_EQ(reading.ledger->subscriptions.size(), 1u);
    EXPECT_FALSE(reading.ledger->subscriptions[0].autoRenewing);
    EXPECT_GE(reading.ledger->subscriptions[0].cancelTimeMilliseconds, kClockStart * 1000LL)
        << "cancelled on the program's virtual clock";
    EXPECT_TRUE(std::filesystem::exists(storeDir + "/store-key.pem")) << "the account's key is made there";
    EXPECT_FALSE(std::filesystem::exists(dir + "/data/store")) << "the data folder keeps no store of its own";
}

}  // namespace

}  // namespace store_subscription_session_test
