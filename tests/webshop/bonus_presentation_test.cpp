// The web-shop bonus arriving: the amount held back from the HUD while the
// burst flies, the hold gone once the last sprite has landed, the currencies
// it has a burst for, and its value equality.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

#include "webshop/ExternalPaymentBonusCurrencyPresentation.h"

namespace bonus_presentation_test {

namespace {

using Moorfield::Services::ExternalPayment::ExternalPaymentBonusCurrencyPresentation;

// The tests play a bonus against two recording doubles, one for the HUD's currency offsets and one
// for the burst of sprites. Playing opens an offset and starts the burst with that offset's group
// number and a callback; running the callback clears the group and then tells the caller. The
// doubles keep what they were given and do nothing by themselves, so a test can look at the state
// between start and landing.
class Offsets final : public CurrencyOffsets {
public:
    int32_t AddCurrencyOffset(UserDataCurrency currency, double amount, int32_t) override {
        // Groups count up from 1, so an open hold never has the number 0 that an unused burst
        // starts with.
        held[++last] = {currency, amount};
        return last;
    }
    void AddToCurrencyOffsetGroup(double, int32_t) override {}
    void ClearCurrencyOffset(int32_t group) override { held.erase(group); }
    // Left empty on purpose for the checks: a hold cleared by currency instead of by group would
    // stay in the map and fail the test.
    void ClearCurrencyOffset(UserDataCurrency, UserDataContent) override {}
    Engine::Subscribable<UserDataCurrency, UserDataContent>& onCurrencyOffsetChanged() override {
        return changed;
    }

    std::map<int32_t, std::pair<UserDataCurrency, double>> held;
    int32_t last = 0;
    Engine::Event<UserDataCurrency, UserDataContent> changed;
};

class Burst final : public LootExplosion {
public:
    void Explode(LootType type, double amount, const Engine::Vector3&, const std::string& layer,
                 int32_t group, std::function<void()> onAllCollected) override {
        this->type = type;
        this->amount = amount;
        this->layer = layer;
        this->group = group;
        // The callback is kept and not run, which lets the test choose the moment the last sprite
        // lands.
        landed = std::move(onAllCollected);
    }
    LootType type = LootType::cash;
    double amount = 0;
    std::string layer;
    int32_t group = 0;
    std::function<void()> landed;
};

TEST(BonusPresentationTest, TheCounterCatchesUpOnlyOnceTheLastSpriteHasLanded) {
    Offsets offsets;
    Burst burst;
    int completed = 0;
    ExternalPaymentBonusCurrencyPresentation(UserDataCurrency::Liquor, 500)
        .Play([&] { ++completed; }, offsets, &burst);
    ASSERT_EQ(offsets.held.size(), 1u);
    // The offset is the bonus with its sign turned: 500 arriving is held as -500.
    EXPECT_EQ(offsets.held.begin()->second, std::make_pair(UserDataCurrency::Liquor, -500.0));
    EXPECT_EQ(burst.type, LootExplosion::LootType::liquor);
    EXPECT_EQ(burst.amount, 500);
    EXPECT_EQ(burst.layer, "Products");
    // The burst must carry the number of the hold just opened, as the two are tied together by
    // that group.
    EXPECT_EQ(burst.group, offsets.held.begin()->first);
    EXPECT_EQ(completed, 0);
    // Landing has to do both things: drop the hold and report completion, once.
    burst.landed();
    EXPECT_TRUE(offsets.held.empty());
    EXPECT_EQ(completed, 1);
}

TEST(BonusPresentationTest, OnlyTheThreeCurrenciesHaveABurst) {
    const std::pair<UserDataCurrency, LootExplosion::LootType> shown[] = {
        {UserDataCurrency::Cash, LootExplosion::LootType::cash},
        {UserDataCurrency::ZoltCoins, LootExplosion::LootType::zoltcoins},
        {UserDataCurrency::Liquor, LootExplosion::LootType::liquor}};
    for (const auto& [currency, type] : shown) {
        Offsets offsets;
        Burst burst;
        // No completion callback is given, and none is needed here because the burst is never
        // landed.
        ExternalPaymentBonusCurrencyPresentation(currency, 5).Play(nullptr, offsets, &burst);
        EXPECT_EQ(burst.type, type);
    }
    for (const UserDataCurrency currency : {UserDataCurrency::USD, UserDataCurrency::None}) {
        Offsets offsets;
        Burst burst;
        // The currency has to be refused before the offset is opened. A hold opened first would
        // have no burst to end it, and the counter would stay short by 5.
        EXPECT_THROW(ExternalPaymentBonusCurrencyPresentation(currency, 5).Play(nullptr, offsets, &burst),
                     std::logic_error);
        EXPECT_TRUE(offsets.held.empty()) << "no offset is opened";
    }
}

TEST(BonusPresentationTest, PresentationsAreEqualByCurrencyAndAmount) {
    const ExternalPaymentBonusCurrencyPresentation a(UserDataCurrency::ZoltCoins, 50);
    EXPECT_EQ(a, ExternalPaymentBonusCurrencyPresentation(UserDataCurrency::ZoltCoins, 50));
    // Equal values must give equal hashes, or lookups in a hashed container would miss them.
    EXPECT_EQ(a.GetHashCode(),
              ExternalPaymentBonusCurrencyPresentation(UserDataCurrency::ZoltCoins, 50).GetHashCode());
    EXPECT_FALSE(a == ExternalPaymentBonusCurrencyPresentation(UserDataCurrency::Liquor, 50));
    EXPECT_EQ(a.Deconstruct(), std::make_pair(UserDataCurrency::ZoltCoins, 50.0));
}

}  // namespace

}  // namespace bonus_presentation_test
