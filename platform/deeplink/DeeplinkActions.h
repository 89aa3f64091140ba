#pragma once
// The three things a deep link can ask for, each a query key of the link:
//   screen=NAME   DeeplinkToWindowAction: "Store", "BusinessUpgrade" and
//                 "Character" (when the HUD's button is open, else its locked
//                 bubble), "Leaderboard", "Event", "Offerwall" (with the store
//                 open), "Trade" (the current trade, when there is one), or any
//                 other screen's name ("Map", "SeasonPass"...), matched exactly;
//   action=NAME   DeeplinkToExecuteAction: "Trunks" with type=CRATE_TYPE (any
//                 case), "Bossfight", "Promo", "Ads" with type=Multiplier or
//                 type=SoftCurrency (once a rewarded video is available);
//   offer=ID      DeeplinkToOfferAction: the offer claimed from our server.
// An action reads its parameters through DeeplinkService::GetValueByQuery and
// reaches the game through DeeplinkActionHooks, which the boot fills. A value
// the game does not know is logged and does nothing; an action that cannot run
// (a crate type that names none) fails, and the link's later actions are not run.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "data/records/ScreenID.h"
#include "engine/Wiring.h"
#include "platform/records/DeeplinkURLData.h"

namespace Features::Deeplink {

namespace DeeplinkConstants {
inline constexpr const char* STORE_SCREEN = "Store";
inline constexpr const char* LEADERBOARD_SCREEN = "Leaderboard";
inline constexpr const char* EVENT_SCREEN = "Event";
inline constexpr const char* BUSINESS_SCREEN = "BusinessUpgrade";
inline constexpr const char* CHARACTER_SCREEN = "Character";
inline constexpr const char* OFFERWALL_SCREEN = "Offerwall";
inline constexpr const char* TRADE_SCREEN = "Trade";
inline constexpr const char* TRUNKS_ACTION = "Trunks";
inline constexpr const char* BOSSFIGHT_ACTION = "Bossfight";
inline constexpr const char* PROMO_ACTION = "Promo";
inline constexpr const char* ADS_ACTION = "Ads";
inline constexpr const char* MULTIPLIER_ADTYPE = "Multiplier";
inline constexpr const char* SOFTCURRENCY_ADTYPE = "SoftCurrency";
}  // namespace DeeplinkConstants

struct DeeplinkActionHooks {
    // --- screens ---
    // Whether the HUD's button of the screen is open to the player; none: it is.
    std::function<bool(ScreenID screen)> canHudButtonBeEnabled;
    std::function<void(ScreenID screen)> showScreen;
    // The locked HUD button's bubble text.
    std::function<void(ScreenID screen)> openLockedBubble;
    std::function<void()> pressLeaderboard;
    std::function<void()> pressEvent;
    // With the store shown: the offer wall's banner, when the wall is ready.
    std::function<void()> openOfferwall;
    // Updates the trades and opens the current one; false when there is none.
    std::function<bool()> openTrade;
    // --- actions ---
    // Shows the store and presses its first crate card of the type (a list
    // without one offers its first card); false when no list gives a card.
    std::function<bool(const std::string& crateType)> openCrate;
    // Whether the name is a crate type (matched without regard to case).
    std::function<bool(const std::string& crateType)> isCrateType;
    // The season's end button when the season's goals are done; false when they are not.
    std::function<bool()> bossFight;
    // Presses the season promo's button, else the global promo's; false when neither runs.
    std::function<bool()> showPromo;
    std::function<bool()> adAvailable;
    // The HUD's multiplier video.
    std::function<void()> playMultiplierAd;
    // The map's soft-currency video; false when its requirements are not met.
    std::function<bool()> playSoftCurrencyAd;
    // --- offers ---
    std::function<void(const std::string& offerId)> consumeOffer;
};
inline DeeplinkActionHooks& actionHooks() {
    return Engine::Wired<DeeplinkActionHooks>("platform");
}

class IDeeplinkAction {
public:
    virtual ~IDeeplinkAction() = default;
    // False when the action cannot run (logged); the link's later actions are then dropped.
    virtual bool Execute() = 0;
};

class DeeplinkNoAction final : public IDeeplinkAction {
public:
    bool Execute() override { return true; }
};

class DeeplinkToWindowAction final : public IDeeplinkAction {
public:
    bool Execute() override;
};

class DeeplinkToExecuteAction final : public IDeeplinkAction {
public:
    bool Execute() override;
};

class DeeplinkToOfferAction final : public IDeeplinkAction {
public:
    bool Execute() override;
};

struct DeeplinkActionSelector {
    static std::unique_ptr<IDeeplinkAction> GetDeeplinkAction(DeeplinkActionType type);
};

// The screen of that exact name; none for any other text.
std::optional<ScreenID> ScreenIDOfName(const std::string& name);

}  // namespace Features::Deeplink
