#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/ports/ItemActivity.h"
#include "tests/economy/BusinessFixture.h"

namespace item_activity_test {

namespace {

using Testing::BusinessFixture;

class ItemActivityTest : public BusinessFixture {};

// The business's own events and the shared ones tell of the same thing.
TEST_F(ItemActivityTest, ABusinessTellsItsActivityToEveryoneAsWell) {
    std::vector<std::string> heard;
    ItemActivity& activity = ItemActivity::Get();
    auto customers = activity.customersAdded.Subscribe([&](Business& b, int32_t quantity) {
        EXPECT_EQ(&b, business.get());
        heard.push_back("customers " + std::to_string(quantity));
    });
    auto purchased = activity.businessPurchased.Subscribe([&](AbstractBusiness& b) {
        EXPECT_EQ(&b, business.get());
        heard.push_back("purchased");
    });
    user.SetCash(1e6);
    business->Purchase();
    business->AddCustomers(5, 600);
    EXPECT_EQ(heard, (std::vector<std::string>{"purchased", "customers 5"}));
}

}  // namespace

}  // namespace item_activity_test
