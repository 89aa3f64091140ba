// The HUD over the real player-state service and records: a change of a
// balance in a record reaches the HUD as one event, and the HUD redraws once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/RichText.h"
#include "map/CurrencyBars.h"
#include "map/HudManager.h"
#include "player/UserDataService.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "tests/support/FakeBugSnag.h"
#include "tests/support/StandardDenominations.h"
#include "tests/ui/ScreenTesting.h"

namespace hud_balance_event_test {

namespace {

using Content = UserDataContent;
using Currency = UserDataCurrency;

// The service's wallet as the HUD sees it, counting the balance reads: each
// redraw of the HUD reads the three bars' balances once.
class CountingWallet final : public Wallet {
public:
    explicit CountingWallet(UserDataService& service) : service_(service) {}
    void AddCurrency(Currency currency, double amount, const CurrencyChangeOptions& options,
                     Content force) override {
        service_.AddCurrency(currency, amount, options, force);
    }
    void RemoveCurrency(Currency currency, double amount, const CurrencyChangeOptions& options,
                        Content force) override {
        service_.RemoveCurrency(currency, amount, options, force);
    }
    double GetCurrencyQuantity(Currency currency) const override {
        return service_.GetCurrencyQuantity(currency);
    }
    // This getter steps the counter, while GetCurrencyQuantity does not, so redraws() holds only
    // as long as each bar takes its amount from here, once per redraw.
    double GetCurrencyQuantityWithOffset(Currency currency) const override {
        ++reads;
        return service_.GetCurrencyQuantityWithOffset(currency);
    }
    // The three events are the service's own objects. A listener that subscribes through this
    // wallet therefore also hears changes made directly on the service, without passing through
    // the wallet's methods.
    Engine::Subscribable<double, double>& onCashChanged() override { return service_.onCashChanged(); }
    Engine::Subscribable<double, double>& onZoltCoinsChanged() override {
        return service_.onZoltCoinsChanged();
    }
    Engine::Subscribable<double, double>& onLiquorsChanged() override { return service_.onLiquorsChanged(); }
    // Integer division drops an incomplete redraw: 3 reads give 1 and 9 give 3, but 4 or 5 reads
    // also give 1. That is why the first test checks the raw count as well.
    int redraws() const { return reads / 3; }
    // Mutable because the counting getter is const.
    mutable int reads = 0;

private:
    UserDataService& service_;
};

// Member order matters here: the records are declared before the service, and the service before
// the wallet that keeps a reference to it, so each is destroyed after the ones that follow it.
struct HudOverRecords {
    ScreenTest::Scene scene;
    Testing::StandardDenominations denominations;
    Testing::FakeBugSnag bugsnag;
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserProgressData> permanent = std::make_shared<UserProgressData>();
    std::shared_ptr<UserProgressData> event = std::make_shared<UserProgressData>();
    UserDataService service;
    CountingWallet wallet{service};
    HudManager* hud = nullptr;
    CashBar* cash = nullptr;

    // The record sources go in first, so that whatever the service looks up from SetContentMode
    // onwards comes from this fixture's records.
    HudOverRecords() {
        UserData::SetCurrentSource([this] { return user->userData(); });
        // The event record answers for TimeLimitedEvent alone; the permanent one answers for every
        // other mode.
        PlayerRecordSources::Edit().progress = [this](Content mode) {
            return mode == Content::TimeLimitedEvent ? event : permanent;
        };
        UserDataService::Install(&service);
        service.SetContentMode(Content::Permanent);
        Wallet::SetInstance(&wallet);
        Engine::Node* root = Engine::Node::Create("Hud", scene.canvas);
        cash = Bar<CashBar>(root, "Cash");
        hud = root->AddComponent<HudManager>();
        hud->cashBar.Set(cash);
        hud->zoltCoinBar.Set(Bar<ZoltCoinBar>(root, "Coins"));
        hud->liquorBar.Set(Bar<LiquorsBar>(root, "Liquor"));
        scene.driver.Step();
        hud->Initialize();
        // Drop the reads made while starting up, so that a test counts from zero.
        wallet.reads = 0;
    }
    // Both sources capture this fixture, so they are taken out here, while the records they hand
    // over are still alive.
    ~HudOverRecords() {
        UserDataService::Install(nullptr);
        PlayerRecordSources::Edit().progress = nullptr;
        UserData::SetCurrentSource(nullptr);
    }
    template <class T>
    T* Bar(Engine::Node* parent, const std::string& name) {
        Engine::Node* node = Engine::Node::Create(name, parent);
        T* bar = node->AddComponent<T>();
        bar->amountText.Set(Engine::Node::Create("Amount", node)->AddComponent<Engine::RichText>());
        return bar;
    }
    std::string CashText() const { return cash->amountText.Get()->text(); }
};

TEST(HudBalanceEventTest, OneBalanceChangeRedrawsTheHudOnce) {
    HudOverRecords h;
    h.permanent->SetCash(100);
    // The 100 set above is a change too, and its redraw must not count towards the one expected
    // below.
    h.wallet.reads = 0;
    h.service.AddCash(50);
    EXPECT_EQ(h.wallet.redraws(), 1);
    EXPECT_EQ(h.wallet.reads, 3) << "each bar read once";
    // 100 + 50 is too small for a denomination name, so the second line keeps its size tags with
    // nothing between them.
    EXPECT_EQ(h.CashText(), "150\n<size=60%></size>");

    h.wallet.reads = 0;
    // The three changes take three routes: through the service, through the wallet and straight
    // into the record. Each must cost three reads, nine in all.
    h.service.AddLiquors(3);
    h.wallet.AddCurrency(Currency::ZoltCoins, 2, {}, Content::None);
    h.permanent->SetCash(7);
    EXPECT_EQ(h.wallet.redraws(), 3) << "one redraw for each of three changes";
    EXPECT_EQ(h.wallet.reads, 9);
}

TEST(HudBalanceEventTest, OnlyTheCurrentWorldsChangesReachTheHud) {
    HudOverRecords h;
    // The content is still Permanent, so neither a write to the event's record nor a service call
    // for the event may redraw.
    h.event->SetCash(900);
    h.service.AddCash(10, Content::TimeLimitedEvent);
    h.service.AddCash(-1);  // refused: no change, no redraw
    EXPECT_EQ(h.wallet.redraws(), 0);

    h.service.SetContentMode(Content::TimeLimitedEvent);
    // Cleared after the switch, so a redraw caused by the switch itself is not counted.
    h.wallet.reads = 0;
    h.permanent->SetCash(1);
    EXPECT_EQ(h.wallet.redraws(), 0) << "the world left behind is no longer followed";
    // Replaces the 910 that the event's record held from 900 and the 10 added above.
    h.event->SetCash(12);
    EXPECT_EQ(h.wallet.redraws(), 1);
    EXPECT_EQ(h.CashText(), "12\n<size=60%></size>");
}

}  // namespace

}  // namespace hud_balance_event_test
