/*
 * Checks that economy formulas can read a player's properties through a binding and are told when
 * those change. Variables are attached to an economy, the economy is given to the service, and the
 * player is registered as the provider the variables resolve to. The value read follows whichever
 * world is current.
 */
#include <gtest/gtest.h>

#include "economy/model/EconomyService.h"
#include "economy/records/Economy.h"
#include "economy/records/EconomyBindingProviderReference.h"
#include "economy/records/EconomyProviderType.h"
#include "economy/records/EconomyVariable.h"
#include "player/PlayerTesting.h"

namespace user_data_economy_test {

using namespace PlayerTesting;

namespace {

class UserDataEconomyTest : public PlayerRecordsTest {
protected:
    UserDataEconomyTest() {
        RegisterEconomyAssetTypes();
        EconomyService::SetMain(&service);
    }
    // Undoes the setup in reverse. The check is there because a test may end before it has
    // registered the player, and the main pointer is cleared before the service goes away.
    ~UserDataEconomyTest() override {
        if (EconomyService::IsRegistered(*player))
            EconomyService::UnregisterEconomyProvider(*player);
        service.Reset();
        EconomyService::SetMain(nullptr);
    }
    // The variable is named after the property, for example player.cash, and reads it through the
    // shared reference. It has to be subscribed with the economy to hear about changes.
    std::shared_ptr<EconomyVariable> Watch(const char* property) {
        auto variable =
            EconomyVariable::Create(economy, std::string("player.") + property, property, reference);
        economy->AddSubscribedPropertyVariable(variable);
        return variable;
    }

    std::shared_ptr<Economy> economy = std::make_shared<Economy>();
    // Must stay declared above reference, whose initialiser uses both type and economy; members
    // are built in the order of declaration.
    const EconomyProviderType* type = EconomyProviderType::Of(*player);
    std::shared_ptr<EconomyBindingProviderReference> reference =
        EconomyBindingProviderReference::Create("player", UserData::ECONOMY_ID, type, economy);
    EconomyService service;
};

}  // namespace

TEST_F(UserDataEconomyTest, FormulasReadTheMarkedPropertiesOfTheCurrentWorldAndFollowTheirChanges) {
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->name(), "UserData");
    EXPECT_EQ(player->GetEconomyID(), -202320331);
    EXPECT_EQ(type->FindProperty("zoltCoins"), nullptr) << "the premium balance is not for formulas";
    economy->AddBindingProviderReference(reference);
    auto cash = Watch("cash");
    auto crateLevel = Watch("cashCrateLevel");
    service.SetEconomy(economy);
    EconomyService::RegisterEconomyProvider(*player);
    EXPECT_EQ(cash->Evaluate(), 0) << "no world yet: 0, no exception";

    MakeCurrent(permanent);
    permanent->SetCash(7);
    permanent->SetCashCrateLevel(3);
    int changes = 0;
    auto watch = cash->onDependencyValueChanged.Subscribe([&](IEconomyDependency&) { ++changes; });
    EXPECT_EQ(cash->Evaluate(), 7);
    EXPECT_EQ(crateLevel->Evaluate(), 3);
    // The balance goes from 7 to 10. Adding cash also raises the earned totals, yet the variable
    // watching cash must be notified just once.
    ASSERT_TRUE(player->AddCash(3, *permanent));
    EXPECT_EQ(changes, 1) << "only the cash key's change concerns it";
    EXPECT_EQ(cash->Evaluate(), 10);

    MakeCurrent(event);
    // The event world has its own cash, so the same variable now reads 2 and not the permanent
    // world's 10.
    event->SetCash(2);
    EXPECT_EQ(cash->Evaluate(), 2);
}

}  // namespace user_data_economy_test
