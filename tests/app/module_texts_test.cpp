// The fixed UI texts each module lists beside its screens, read from the
// shipped UI text settings: every key of every list names a text of the asset
// (but the few the asset has no words for yet, listed here until it has),
// each key lives in one list only, and a key the asset lacks reads as an absent
// text, silently, as an unset text always read.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdTexts.h"
#include "ads/floating/FloatingAdTexts.h"
#include "backend/BackendTexts.h"
#include "boot/BootTexts.h"
#include "characters/CharacterTexts.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/EconomyTexts.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/testing/LogCapture.h"
#include "events/ui/EventUiTexts.h"
#include "goals/GoalTexts.h"
#include "leaderboards/ui/LeaderboardTexts.h"
#include "map/MapTexts.h"
#include "promos/ui/PromoTexts.h"
#include "rewards/RewardTexts.h"
#include "seasonpass/ui/SeasonPassHudTexts.h"
#include "seasonpass/ui/SeasonPassScreenTexts.h"
#include "store/screens/CurrencySectionTexts.h"
#include "store/subscriptions/SubscriptionTexts.h"
#include "story/StoryTexts.h"
#include "ui/UiTexts.h"
#include "webshop/WebShopTexts.h"

namespace module_texts_test {

namespace {

struct ModuleList {
    const char* module;
    std::vector<std::string_view> fields;
};

template <size_t N>
ModuleList List(const char* module, const std::string_view (&fields)[N]) {
    return {module, std::vector<std::string_view>(fields, fields + N)};
}

std::vector<ModuleList> EveryModulesList() {
    return {List("data", DataTexts::fields),
            List("economy", EconomyTexts::fields),
            List("ui", UiTexts::fields),
            List("ads", AdTexts::fields),
            List("backend", BackendTexts::fields),
            List("characters", CharacterTexts::fields),
            List("rewards", RewardTexts::fields),
            List("ads/floating", FloatingAdTexts::fields),
            List("goals", GoalTexts::fields),
            List("events", EventUiTexts::fields),
            List("map", MapTexts::fields),
            List("promos", PromoTexts::fields),
            List("seasonpass", SeasonPassScreenTexts::fields),
            List("seasonpass", SeasonPassHudTexts::fields),
            List("leaderboards", LeaderboardTexts::fields),
            List("store", CurrencySectionTexts::fields),
            List("store", SubscriptionTexts::fields),
            List("webshop", WebShopTexts::fields),
            List("story", StoryTexts::fields),
            List("boot", BootTexts::fields)};
}

// Texts the screens read that the shipped asset has no words for yet: they
// show empty, as they always did. A text leaves this list when the asset gets it.
const std::set<std::string_view> kNotInTheAssetYet = {
    "_clockOutOfSync",
    "_buyCards",
    "_buyTrunks",
    "_appliesToAllBusiness",
    "_appliesToTrimmingTimeTap",
    "_upgradeCharacterTitle",
    "_upgradeRepeaterTitle",
    "_upgradeCostumeTitle",
    "_defaultCostumeDisplayName",
    "_repeaterTypeFormat",
    "_readyToCollect",
    "_newRepeatersTitleFormat",
    "_upgradeButtonFree",
    "_currencyEventBuds",
    "_promoUnlockCard",
};

// The shipped asset, read as its bundle reads it (the packer takes "$type" off).
std::unique_ptr<UILocalizationSettings> ShippedTexts() {
    UILocalizationSettings::RegisterTypes();
    const auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                                              "/../../content/bundles/data/Assets/AssetBundles/Data/Settings/"
                                              "UILocalizationSettings.asset");
    if (!bytes)
        return nullptr;
    Engine::Json document = Engine::ParseJson(*bytes);
    document.erase("$type");
    auto record = Engine::Fields::FromJson("UILocalizationSettings", document);
    return std::unique_ptr<UILocalizationSettings>(dynamic_cast<UILocalizationSettings*>(record.release()));
}

TEST(ModuleTexts, EveryListedKeyIsATextOfTheShippedAsset) {
    Engine::Testing::LogCapture log;
    const auto texts = ShippedTexts();
    ASSERT_NE(texts, nullptr);
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
    std::map<std::string_view, const char*> owner;
    for (const ModuleList& list : EveryModulesList()) {
        EXPECT_FALSE(list.fields.empty()) << list.module;
        for (const std::string_view field : list.fields) {
            SCOPED_TRACE(std::string(list.module) + " " + std::string(field));
            const auto [first, added] = owner.emplace(field, list.module);
            EXPECT_TRUE(added) << "also listed by " << first->second;
            const bool present = texts->texts().count(field) > 0;
            EXPECT_EQ(present, !kNotInTheAssetYet.count(field));
            if (present) {
                EXPECT_FALSE(texts->Get(UiTextKey{field}).GetLocalized().empty());
            }
        }
    }
    for (const std::string_view field : kNotInTheAssetYet)
        EXPECT_TRUE(owner.count(field)) << field << " is no module's text";
}

TEST(ModuleTexts, AModulesKeyReadsTheAssetsWords) {
    const auto texts = ShippedTexts();
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->Get(DataTexts::okButton).GetLocalized(), "OK");
    EXPECT_EQ(texts->Get(UiTexts::zoltcoinUpsellTitle).GetLocalized(), "NOT ENOUGH ZOLTCOINS");
    EXPECT_EQ(texts->Get(MapTexts::tradeDialogYesButtonText).GetLocalized(), "TRADE");
    // The texts the record names itself feed what it computes.
    EXPECT_EQ(texts->GetRarityString(ItemRarity::Rare), texts->Get(DataTexts::rarityRare).GetLocalized());
}

TEST(ModuleTexts, AKeyTheAssetLacksReadsAsAnAbsentTextWithoutALogLine) {
    const auto texts = ShippedTexts();
    ASSERT_NE(texts, nullptr);
    Engine::Testing::LogCapture log;
    const UiTextKey missing{"_clockOutOfSync"};
    EXPECT_EQ(texts->Get(missing).text(), std::nullopt);
    EXPECT_EQ(texts->Get(missing).GetLocalized(), "");
    EXPECT_EQ(texts->Get(missing).FormatLocalized(1, 2), "");
    EXPECT_EQ(texts->Get(DataTexts::appliesToAllBusiness), std::nullopt);
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace

}  // namespace module_texts_test
