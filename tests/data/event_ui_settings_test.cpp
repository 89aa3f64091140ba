// The event interface's shared settings: the reward card blueprint of a crate
// item class (exact class only) and the shared texts (none when unset).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/types/TypeRegistry.h"
#include "data/records/EventUISettings.h"
#include "support/DataFixtures.h"
#include "support/ShippedBundles.h"

namespace event_ui_settings_test {

namespace {

using Engine::Json;
using Moorfield::Core::TypeRegistry;

// Builds the JSON form of an asset reference, an object with one key: Ref("Art/Goal") gives
// {"_path":"Art/Goal"}.
Json Ref(const std::string& path) {
    return Json{{"_path", path}};
}

// These classes are empty because only their type identity matters. ShardRewardItem derives from
// RewardItem so that a look-up that walked up to base classes would show up as a wrong match.
class RewardItem {};
class ShardRewardItem : public RewardItem {};
class OtherRewardItem {};

class EventUISettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEventUITypes();
        TypeRegistry::RegisterClass(typeid(RewardItem), "Tests.RewardItem", nullptr, false);
        // The base has to be registered first, since its registry entry is looked up here and
        // passed as the parent.
        TypeRegistry::RegisterClass(typeid(ShardRewardItem), "Tests.ShardRewardItem",
                                    TypeRegistry::Find<RewardItem>(), false);
        TypeRegistry::RegisterClass(typeid(OtherRewardItem), "Tests.OtherRewardItem", nullptr, false);
        const std::string card = R"({"root":{"name":"Card"}})";
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its bundle.
        ASSERT_TRUE(bundles.Load({{"eventcommon",
                                   {{"Cards/RewardCard.json", "Blueprint", card},
                                    {"Cards/SecondCard.json", "Blueprint", card},
                                    {"Art/Goal", "Sprite", "{}"}}}}));
    }
    Testing::ShippedBundles bundles;
};

TEST_F(EventUISettingsTest, ARewardCardServesExactlyItsOwnClassTheFirstEntryFirst) {
    // The middle entry names a class that was never registered and must not disturb the others.
    // The third repeats the first one's class with another card, which must lose.
    const auto settings = Testing::MakeRecord<EventUISettings>(
        {{"_goalIcon", Ref("Art/Goal")},
         {"_rewardCards",
          {{{"_type", "Tests.RewardItem"}, {"_blueprint", Ref("Cards/RewardCard.json")}},
           {{"_type", "Tests.Unregistered"}, {"_blueprint", Ref("Cards/SecondCard.json")}},
           {{"_type", "Tests.RewardItem"}, {"_blueprint", Ref("Cards/SecondCard.json")}}}}});
    const auto card = settings.GetRewardCardBlueprint(TypeRegistry::Find<RewardItem>());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name, "Cards/RewardCard.json");
    EXPECT_EQ(settings.GetRewardCardBlueprint(TypeRegistry::Find<ShardRewardItem>()), nullptr);
    EXPECT_EQ(settings.GetRewardCardBlueprint(TypeRegistry::Find<OtherRewardItem>()), nullptr);
    // A null class, which is what a caller may hold for an unregistered type, gets no card either.
    EXPECT_EQ(settings.GetRewardCardBlueprint(nullptr), nullptr);
    ASSERT_NE(settings.goalIcon(), nullptr);
    EXPECT_EQ(settings.goalIconReference().path(), "Art/Goal");
    EXPECT_EQ(settings.eventInfoDialog(), nullptr);
}

TEST_F(EventUISettingsTest, SharedTextsAreLocalizedAndNoneWhenUnset) {
    const auto texts =
        Testing::MakeRecord<EventCommonLocalizationSettings>({{"_event", {{"_text", "Event"}}},
                                                              {"_loading", {{"_text", "Loading\\n..."}}},
                                                              {"_letsGo", {{"_text", ""}}}});
    EXPECT_EQ(texts.eventString(), "Event");
    // The source literal holds a backslash followed by an n, two characters; the accessor has to
    // turn them into one real line break.
    EXPECT_EQ(texts.loading(), "Loading\n...");
    // A text that is present but empty stays an empty string. Only a missing key, as for the two
    // below, gives nullopt, so callers can tell the two apart.
    EXPECT_EQ(texts.letsGo(), "");
    EXPECT_EQ(texts.noThanks(), std::nullopt);
    EXPECT_EQ(texts.loadingMainPark(), std::nullopt);
}

}  // namespace

}  // namespace event_ui_settings_test
