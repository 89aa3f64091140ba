// Our server's interstitial flags on the player's load: on by default, and
// switched per content by the admin route.

#include <gtest/gtest.h>

#include <string>

#include "BackendFixture.h"

namespace server_interstitial_test {

namespace {

using BackendServerTesting::BackendServerTest;

TEST_F(BackendServerTest, TheLoadCarriesTheInterstitialFlagsTheAdminRouteSets) {
    struct Case {
        nlohmann::json set;
        bool main, event;
    };
    // The first load shows the defaults; each later one what the route has set so far.
    EXPECT_EQ(Load("device-1")["showInterstitialAdsMain"], true);
    EXPECT_EQ(Load("device-1")["showInterstitialAdsEvent"], true);
    for (const Case& c : {Case{{{"main", false}}, false, true}, Case{{{"event", false}}, false, false},
                          Case{{{"main", true}, {"event", true}}, true, true}}) {
        Admin("interstitialAds", c.set);
        const nlohmann::json reply = Load("device-1");
        EXPECT_EQ(reply["showInterstitialAdsMain"], c.main) << c.set.dump();
        EXPECT_EQ(reply["showInterstitialAdsEvent"], c.event) << c.set.dump();
    }
}

}  // namespace

}  // namespace server_interstitial_test
