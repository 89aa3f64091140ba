#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/ports/ItemActivity.h"
#include "economy/ports/Wallet.h"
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

// Only a collection that booked its cash is told, here as by the business.
TEST_F(ItemActivityTest, OnlyABookedCollectionIsTold) {
    Own(*business);
    std::vector<double> told;
    auto sub = ItemActivity::Get().businessCollected.Subscribe([&](Business& b, double cash) {
        EXPECT_EQ(&b, business.get());
        told.push_back(cash);
    });
    driver.Step(60);
    business->CollectProduction(true);
    EXPECT_EQ(told, (std::vector<double>{10}));
    business->StartProduction();
    driver.Step(60);
    Wallet::SetInstance(nullptr);  // nowhere to book the cash
    business->CollectProduction(true);
    Wallet::SetInstance(&user);
    EXPECT_EQ(told, (std::vector<double>{10}));
}

}  // namespace

}  // namespace item_activity_test
