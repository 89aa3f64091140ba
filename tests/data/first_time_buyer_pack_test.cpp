// The first-time-buyer pack's record: the replacement it keeps once chosen and
// what it answers from it, and every product id it may be bought under.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/records/FirstTimeBuyerPackCardData.h"
#include "data/records/PurchaseConfigurationData.h"

namespace first_time_buyer_pack_test {

namespace {

// Makes a store product that ties a reference name, by which the pack refers to it, to the product
// id that GetAllProductIDs lists.
std::shared_ptr<StorePurchaseData> Definition(const std::string& name, const std::string& id) {
    auto definition = std::make_shared<StorePurchaseData>();
    definition->_productReferenceName = name;
    definition->_productId = id;
    return definition;
}

TEST(FirstTimeBuyerPack, KeepsTheFirstReplacementChosen) {
    FirstTimeBuyerPackCardData pack;
    pack._storeProductName = "FirstTimeBuyerPack";
    pack._liquorRewardQuantity = 300;
    EXPECT_EQ(pack.rewardQuantity(), 300);
    EXPECT_EQ(pack.storeProductName(), "FirstTimeBuyerPack");

    int chosen = 0;
    // Counts its calls, so the test can tell a kept replacement from one that was chosen again
    // with equal values.
    const auto choose = [&](FirstTimeBuyerPackCardData&) {
        ++chosen;
        return FirstTimeBuyerPackCardData::Settings(
            FirstTimeBuyerPackCardData::Replacement{true, 500, "FirstTimeBuyerPackB", std::nullopt});
    };
    EXPECT_EQ(pack.GetFirstTimeBuyerPackABResource(choose)->RewardAmount, 500);
    // Answered from the replacement kept by the first call; the chooser does not run, and the
    // count stays at 1.
    EXPECT_EQ(pack.GetFirstTimeBuyerPackABResource(choose)->RewardAmount, 500);
    EXPECT_EQ(chosen, 1);
    // The effective quantity moves from 300 to 500, while liquorRewardQuantity still gives the
    // configured 300. The names split the same way: storeProductName follows the replacement, the
    // original and promo names do not.
    EXPECT_EQ(pack.rewardQuantity(), 500);
    EXPECT_EQ(pack.liquorRewardQuantity(), 300);
    EXPECT_EQ(pack.storeProductName(), "FirstTimeBuyerPackB");
    EXPECT_EQ(pack.originalProductName(), "FirstTimeBuyerPack");
    EXPECT_EQ(pack.internalPromoName(), "FirstTimeBuyerPack");
}

TEST(FirstTimeBuyerPack, AChooserWithoutAnswerIsAskedAgainNextTime) {
    FirstTimeBuyerPackCardData pack;
    int asked = 0;
    const auto none = [&](FirstTimeBuyerPackCardData&) {
        ++asked;
        // Empty settings mean no answer. They are not kept, so a chooser that is not ready yet
        // gets another chance on the next call.
        return FirstTimeBuyerPackCardData::Settings();
    };
    EXPECT_FALSE(pack.GetFirstTimeBuyerPackABResource(none));
    EXPECT_FALSE(pack.GetFirstTimeBuyerPackABResource(none));
    EXPECT_EQ(asked, 2);
}

TEST(FirstTimeBuyerPack, ListsEveryProductIdInOrder) {
    PurchaseConfigurationData purchases;
    purchases.AddProductToArray(Definition("FirstTimeBuyerPack", "ftb.a"));
    purchases.AddProductToArray(Definition("FirstTimeBuyerPackB", "ftb.b"));
    FirstTimeBuyerPackCardData pack;
    pack._storeProductName = "FirstTimeBuyerPack";
    pack._productIds = {"ftb.extra"};
    // The pack's own name is resolved to its id through the purchases, and the extra ids follow.
    EXPECT_EQ(pack.GetAllProductIDs(&purchases), (std::vector<std::string>{"ftb.a", "ftb.extra"}));

    // Set directly, without a chooser, to give the replacement both a product name and an id of
    // its own.
    pack.firstTimeBuyerPackAbResource =
        FirstTimeBuyerPackCardData::Replacement{true, 1, "FirstTimeBuyerPackB", std::string("ftb.remote")};
    // The order is the original product, the replacement's product, the replacement's own id and
    // then the extra ids.
    EXPECT_EQ(pack.GetAllProductIDs(&purchases),
              (std::vector<std::string>{"ftb.a", "ftb.b", "ftb.remote", "ftb.extra"}));
    // Without the purchases no name can be resolved, so only the ids stored on the pack itself
    // remain.
    EXPECT_EQ(pack.GetAllProductIDs(), (std::vector<std::string>{"ftb.remote", "ftb.extra"}));

    // An empty id and a name that the purchases do not know each add nothing; no blank entry
    // appears in the list.
    pack.firstTimeBuyerPackAbResource->ProductId = std::string();
    pack.firstTimeBuyerPackAbResource->StoreProductName = "Unknown";
    EXPECT_EQ(pack.GetAllProductIDs(&purchases), (std::vector<std::string>{"ftb.a", "ftb.extra"}));
}

}  // namespace

}  // namespace first_time_buyer_pack_test
