/*
 * Gathers the registration of the map's components and the few shared UI components they use into
 * one call. Each type describes its own fields; this list only decides which types are included
 * and in what order. A new map component needs its include and a line here, or documents that name
 * it will not find it through this call.
 */
#include "map/MapTypes.h"

#include "map/AutomatedBusinessTravellerPlacement.h"
#include "map/BusinessSign.h"
#include "map/BusinessTimer.h"
#include "map/BusinessTimerGlowEffect.h"
#include "map/GoalDisplay.h"
#include "map/LiquorAdController.h"
#include "map/MainCharacterPanel.h"
#include "map/MapAutomatedBusinessTraveller.h"
#include "map/MapCharacterSlot.h"
#include "map/MapNotificationsPanel.h"
#include "map/MapPanelBusinessUpgradeController.h"
#include "map/MapPanelCharacters.h"
#include "map/MapPanelItem.h"
#include "map/MapRepeaterCharacterSlot.h"
#include "map/MapSubscriptionRepeaterSlot.h"
#include "map/MilestoneNotch.h"
#include "map/RepeaterTimer.h"
#include "map/RewardTrackerDisplay.h"
#include "map/TradeBubble.h"
#include "map/TradeItems.h"
#include "map/TradingDialog.h"
#include "ui/ProgressBar.h"
#include "ui/PulseUI.h"

void RegisterMapTypes() {
    ProgressBar::RegisterFields();
    BusinessProgressBar::RegisterFields();
    PulseUI::RegisterFields();
    BusinessSign::RegisterType();
    BusinessTimer::RegisterType();
    BusinessTimerGlowEffect::RegisterType();
    MapAutomatedBusinessTraveller::RegisterType();
    AutomatedBusinessTravellerPlacement::RegisterType();
    MapNotificationsPanel::RegisterType();
    MapPanelBusinessUpgradeController::RegisterType();
    MapPanelCharacters::RegisterType();
    MapPanelItem::RegisterType();
    // The plain character slot comes ahead of the repeater slots further down, which build on it.
    MapCharacterSlot::RegisterType();
    MainCharacterPanel::RegisterType();
    TradeBubble::RegisterType();
    TradingDialog::RegisterType();
    TradeCompleteDialog::RegisterType();
    CurrencyTradeItem::RegisterType();
    CrateTradeItem::RegisterType();
    RepeaterTimer::RegisterType();
    RewardTrackerDisplay::RegisterType();
    LiquorAdController::RegisterType();
    GoalDisplay::RegisterType();
    MilestoneNotch::RegisterType();
    MapRepeaterCharacterSlot::RegisterType();
    // This call registers MapRepeaterCharacterSlot itself before its own type, so it does not
    // depend on the line above.
    MapSubscriptionRepeaterSlot::RegisterType();
}
