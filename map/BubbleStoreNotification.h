#pragma once
// BubbleStoreNotification: the bubble over the store button. On the map it
// shows the crate picture while the free timer crate is ready, and otherwise
// the premium-currency picture while an offerwall sale runs that the player
// has not followed yet (from the third season, online). A tap opens the store
// at the crate list or at the offerwall banner; following the sale once marks
// it seen.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "map/FreeCrateAttract.h"

class BubbleStoreNotification : public FreeCrateAttract {
public:
    enum class Targets { TimerTrunk = 0, OfferwallBanner = 1 };

    struct SaleRules {
        // UserData::offerwallSaleHasBeenSeen and its write.
        std::function<bool()> offerwallSaleHasBeenSeen;
        std::function<void(bool)> setOfferwallSaleHasBeenSeen;
        // The offerwall's sale checker isSalesOn; none: no sale.
        std::function<bool()> isSalesOn;
        // ConnectionTester::isConnected; none: offline.
        std::function<bool()> isConnected;
        // UserData::seasonIndex of the current content.
        std::function<int32_t()> seasonIndex;
        // UserData::onOfferwallSaleActivated of the current player; none: not followed.
        std::function<Engine::Subscribable<>*()> offerwallSaleActivated;
        // StoreScreen::ScrollToOfferwallBanner after the delay.
        std::function<void(float)> scrollToOfferwallBanner;
    };

    static constexpr const char* kLogPrefix = "<color=cyan>#TimerTrunk#: </color>";
    // The first season (counted from 1) in which a sale is advertised.
    static constexpr int32_t kSaleSeason = 3;

    // --- set in the scene ---
    Engine::NodeReference trunk, gem;

    static SaleRules& saleRules();
    static void RegisterType();

    Targets currentTarget() const { return _currentTarget; }
    void TryActivate(ScreenID screen) override;
    void OnOfferwallSaleActivated() { TryActivate(CurrentScreen()); }

protected:
    void OnStarted() override;
    void OnStoreOpened() override;
    const char* LogName() const override { return "BubbleStoreNotification"; }

private:
    bool SaleBlocked() const;
    void Show(Targets target);
    static void LogDecision(const std::string& text);

    Targets _currentTarget = Targets::TimerTrunk;
};
