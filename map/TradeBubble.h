#pragma once
// TradeBubble: the speech bubble over a map character slot whose character
// the current trade belongs to. Tapping it opens the trading dialog, whose
// decline cancels the trade; it also asks for the slot's notification.
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/ui/Selectable.h"
#include "map/ports/IMapCharacterNotifier.h"

class TradeData;

class AbstractCharacterData;
class MapCharacterSlot;

class TradeBubble : public Engine::SerializableComponent, public IMapCharacterNotifier {
public:
    Engine::ComponentReference<Engine::Button> _tradeButton;

    ~TradeBubble() override;

    // The trade of the content shown; none without one.
    static std::shared_ptr<TradeData> CurrentTrade();
    // The one tap action every trade bubble shares: the trading dialog for the current trade.
    static void OpenTradingDialog();
    // Whether the content ships the dialog a tap opens (no data loaded: assumed).
    static bool TradingDialogShipped();

    Engine::Subscribable<>& RefreshNotification() override { return refreshNotification_; }
    bool ShouldShowNotification() override { return TradeIsForThisCharacter(); }

    void ShowTrade(bool showOnlyActive);
    void HideTrade(bool clearTradeData);
    void HideTrade() { HideTrade(true); }
    void RefreshTrade();
    void OnShowHudUi(bool show);
    void HandleTradeAvailable(const std::shared_ptr<AbstractCharacterData>& characterData);

    bool tradeBubbleActive() const { return _tradeBubbleActive; }

    static void RegisterType();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool TradeIsForThisCharacter() const;
    void OnSetup();

    Engine::Event<> refreshNotification_;
    Engine::Ref<MapCharacterSlot> _characterSlot;
    bool _tradeBubbleActive = false;
    Engine::Subscription tap_;
    Engine::Subscription slotSetup_;
    Engine::Subscription slotHud_;
    std::vector<Engine::Subscription> subscriptions_;
};
