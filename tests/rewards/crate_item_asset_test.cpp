// A crate item shipped as an asset of its own: it reads its item in the crate
// rows' form, a bundle gives it to whoever asks for a crate item, and a
// reference by the crate item kind is handed the item itself.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/BundlePacker.h"
#include "engine/Bundles.h"
#include "engine/Fields.h"
#include "engine/Json.h"
#include "engine/testing/LogCapture.h"
#include "rewards/crates/CrateItemAsset.h"
#include "rewards/crates/FixedCrateItems.h"

namespace crate_item_asset_test {

namespace {

using Engine::Json;

Json Quantity(int amount) {
    const Json equation = {{"name", "q"}, {"formula", std::to_string(amount)}};
    return {{"_rewardQuantityMin", equation}, {"_rewardQuantityMax", equation}};
}

std::shared_ptr<Engine::AssetBundle> Bundle(const std::vector<std::pair<std::string, Json>>& items) {
    std::vector<Engine::PackedAsset> assets;
    for (const auto& [path, item] : items)
        assets.push_back({path, "CrateItemAsset", Json{{"_item", item}}.dump()});
    return Engine::AssetBundle::LoadFromMemory(Engine::BundlePacker::PackBundle("rewards", assets));
}

TEST(CrateItemAsset, ABundleHandsOutTheItemAsACrateItem) {
    RegisterCrateItemAssetType();
    Json coins = Quantity(15);
    coins["$type"] = "ZoltCoinsCrateItemData";
    Json oil = Quantity(250);
    oil["$type"] = "LiquorsCrateItemData";
    const auto bundle = Bundle({{"Coins.asset", coins}, {"Oil.asset", oil}});
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(Engine::Fields::IsSubclassOf("CrateItemAsset", "CrateItemDataBase"));
    EXPECT_TRUE(Engine::Fields::IsSubclassOf("CrateItemAsset", "Asset"));

    // Asked for as a crate item, as a reference of that kind asks.
    const std::shared_ptr<Engine::Asset> asset = bundle->LoadAsset("Coins.asset", "CrateItemDataBase");
    ASSERT_NE(asset, nullptr);
    const Engine::TypeInfo* kind = Engine::Fields::Find("CrateItemDataBase");
    ASSERT_NE(kind, nullptr);
    ASSERT_NE(kind->downcast, nullptr);
    auto* item = static_cast<CrateItemDataBase*>(kind->downcast(asset.get()));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(dynamic_cast<GameZoltCoinsCrateItem*>(item), nullptr) << "the reference takes the item itself";
    EXPECT_EQ(item->GetRewardItemQuantity(), 15);
    EXPECT_EQ(item->GetCurrencyType(), UserDataCurrency::ZoltCoins);

    // Held as a crate item, the asset passes every question on.
    const auto held = std::dynamic_pointer_cast<CrateItemDataBase>(bundle->LoadAsset("Oil.asset"));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetCurrencyType(), UserDataCurrency::Liquor);
    EXPECT_EQ(held->GetRewardItemQuantity(), 250);
    EXPECT_EQ(held->GetMaxRewardQuantity(), 250);
    EXPECT_TRUE(held->CanReward(UserDataContent::Permanent));
    EXPECT_EQ(held->GetCrateContentType(), CrateContentType::Liquors);
}

TEST(CrateItemAsset, AnItemThatDoesNotReadGivesNothing) {
    RegisterCrateItemAssetType();
    Engine::Testing::LogCapture log;
    const auto bundle = Bundle({{"Odd.asset", Json{{"$type", "NoSuchCrateItemData"}}}});
    ASSERT_NE(bundle, nullptr);
    const std::shared_ptr<Engine::Asset> asset = bundle->LoadAsset("Odd.asset", "CrateItemDataBase");
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "is not a kind of crate item"));
    EXPECT_EQ(Engine::Fields::Find("CrateItemDataBase")->downcast(asset.get()), nullptr);
    const auto held = std::dynamic_pointer_cast<CrateItemDataBase>(asset);
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->CanReward(UserDataContent::Permanent));
    EXPECT_FALSE(held->IsValidCrateContent(true));
    EXPECT_EQ(held->GetRewardItemQuantity(), 0);
    held->RewardPlayer(5, "s", "", "", "", 1, UserDataContent::Permanent);  // gives nothing, fails nothing
    // Nothing is built of the abstract kind by its name.
    EXPECT_EQ(Engine::Fields::Create("CrateItemDataBase"), nullptr);
}

}  // namespace

}  // namespace crate_item_asset_test
