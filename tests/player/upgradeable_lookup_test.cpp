/*
 * Checks the lookup that finds an upgradeable by its data asset or by its card type, with or
 * without a given kind. Each test owns the data, wraps it in small fake items, adds them, queries
 * them and removes some again. The lookup works with the address of the data, so the data has to
 * stay in place while its items are in use.
 */
#include <gtest/gtest.h>

#include "player/PlayerTesting.h"
#include "player/records/UpgradeableLookupSystem.h"

namespace upgradeable_lookup_test {

using namespace PlayerTesting;

namespace {

// An upgradeable pointing at whatever data the test gives it.
struct Pointing final : IUpgradeable {
    // Borrowed, so the test's data must outlive the item. Null makes an item without an asset.
    const IProgressData* data = nullptr;
    ItemRarity GetRarity() const override { return ItemRarity::Common; }
    const IProgressData* GetDataAsset() const override { return data; }
    UpgradeableType GetUpgradeableType() const override {
        return data ? data->GetAssociatedUpgradeableType() : UpgradeableType::Character;
    }
};

std::shared_ptr<Pointing> To(const IProgressData* data) {
    auto item = std::make_shared<Pointing>();
    item->data = data;
    return item;
}

// Returns by value: store the result in a named variable before passing its address to To.
FakeData Data(UpgradeableType type, const std::string& name, const std::string& cardType) {
    FakeData data;
    data.type = type;
    data.name = name;
    data.cardType = cardType;
    return data;
}

}  // namespace

TEST(UpgradeableLookupSystemTest, FindsByAssetAndCardTypeInKindOrderAndForgetsARemovedItem) {
    // The same asset object answers as two kinds only through two data; a
    // shared card type across kinds is the case the order decides.
    const FakeData character = Data(UpgradeableType::Character, "Ada", "shared");
    const FakeData repeater = Data(UpgradeableType::Repeater, "Car", "shared");
    const FakeData business = Data(UpgradeableType::Business, "Diner", "diner");
    UpgradeableLookupSystem lookup;
    const auto car = To(&repeater), ada = To(&character), diner = To(&business);
    // Added as repeater, character, business, so the order of the results checked below cannot be
    // the order of insertion.
    lookup.Add(car);
    lookup.Add(ada);
    lookup.Add(diner);

    EXPECT_EQ(lookup.Get(&character), ada);
    EXPECT_EQ(lookup.Get(UpgradeableType::Repeater, &repeater), car);
    // The asset is known, but as a repeater; asking for it under another kind finds nothing.
    EXPECT_EQ(lookup.Get(UpgradeableType::Character, &repeater), nullptr);
    EXPECT_EQ(lookup.Get("shared"), ada) << "Character comes before Repeater";
    EXPECT_EQ(lookup.Get(UpgradeableType::Repeater, std::string("shared")), car);
    // The kinds come out as Business, Character, Repeater.
    EXPECT_EQ(lookup.Values(), (std::vector<UpgradeableLookupSystem::Item>{diner, ada, car}));
    EXPECT_EQ(lookup.Get(UpgradeableType::Character, [](const IUpgradeable&) { return true; }).size(), 1u);

    lookup.Remove(*ada);
    EXPECT_EQ(lookup.Get(&character), nullptr);
    EXPECT_EQ(lookup.Get(UpgradeableType::Character, std::string("shared")), nullptr);
    // With the character gone, the shared card type falls through to the repeater.
    EXPECT_EQ(lookup.Get("shared"), car);
}

TEST(UpgradeableLookupSystemTest, RefusesASecondItemOfAnAssetAndItemsWithoutOne) {
    Engine::Testing::LogCapture log;
    const FakeData character = Data(UpgradeableType::Character, "Ada", "");
    UpgradeableLookupSystem lookup;
    const auto first = To(&character), second = To(&character), none = To(nullptr);
    lookup.Add(first);
    // A different item on the same data object collides with the first. The first stays and the
    // error names the asset.
    lookup.Add(second);
    EXPECT_EQ(lookup.Get(&character), first);
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Error, "Tried to add an existing key Ada to the upgradeable lookup."));

    // Without an asset there is no key to store the item under, so the count stays at 1.
    lookup.Add(none);
    EXPECT_EQ(lookup.Values().size(), 1u);
    // Emptied so that the next check cannot be met by a message from the adds above.
    log.Clear();
    lookup.Remove(*none);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "cannot be removed because dataAsset is null"));
    EXPECT_EQ(lookup.Get(nullptr), nullptr);
}

}  // namespace upgradeable_lookup_test
