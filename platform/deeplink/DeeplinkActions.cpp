/*
 * Turns a queued action type into an object whose Execute reads the link's query values and calls
 * the game's hooks. The values come from the live DeeplinkService at the moment of the call, so
 * they must be read while it still holds the link's data. Execute returns false in one case, a
 * crate type that is not accepted, and this makes the service drop the rest of the queue. Other
 * unmet requests return true, so later actions still run.
 */
#include "platform/deeplink/DeeplinkActions.h"

#include "engine/Log.h"
#include "platform/deeplink/DeeplinkService.h"

namespace Features::Deeplink {

namespace {

const char* const kActionTag = DeeplinkService::kTag;

// An empty result can mean no live service, no link data or an absent key; callers cannot tell
// these apart.
std::string Query(const std::string& key) {
    const DeeplinkService* service = DeeplinkService::Instance();
    return service ? service->GetValueByQuery(key) : std::string();
}

void ActionNote(const std::string& text) {
    Engine::Log(Engine::LogType::Log, kActionTag + text);
}

void ActionRefused(const std::string& text) {
    Engine::Log(Engine::LogType::Warning, kActionTag + text);
}

bool CallHook(const std::function<void()>& hook, const char* what) {
    if (!hook) {
        ActionRefused(std::string(what) + " is not available in this game");
        return true;
    }
    hook();
    return true;
}

// The three HUD screens: shown when their button is open, else the button's locked bubble.
void ShowGated(ScreenID screen) {
    const DeeplinkActionHooks& hooks = actionHooks();
    if (!hooks.canHudButtonBeEnabled || hooks.canHudButtonBeEnabled(screen)) {
        if (hooks.showScreen)
            hooks.showScreen(screen);
        ActionNote(std::string("showed the screen ") + ScreenIDName(screen));
        return;
    }
    if (hooks.openLockedBubble)
        hooks.openLockedBubble(screen);
    ActionNote(std::string("the screen ") + ScreenIDName(screen) + " is locked: its button's bubble shows");
}

}  // namespace

// Only the ids listed here can be reached by name, so a new ScreenID has to be added to the list.
// None is listed too, which is why the caller tests for it.
std::optional<ScreenID> ScreenIDOfName(const std::string& name) {
    for (ScreenID id : {ScreenID::None, ScreenID::Map, ScreenID::Swag, ScreenID::BusinessUpgrade,
                        ScreenID::Character, ScreenID::Store, ScreenID::SeasonPass})
        if (name == ScreenIDName(id))
            return id;
    return std::nullopt;
}

// Names with a gate or hook of their own are tested first, because the general lookup at the end
// shows a screen without a lock check. "Map" falls through to that lookup and is shown; "map"
// matches nothing and is logged.
bool DeeplinkToWindowAction::Execute() {
    namespace C = DeeplinkConstants;
    const DeeplinkActionHooks& hooks = actionHooks();
    const std::string screen = Query("screen");
    if (screen == C::STORE_SCREEN) {
        ShowGated(ScreenID::Store);
    } else if (screen == C::BUSINESS_SCREEN) {
        ShowGated(ScreenID::BusinessUpgrade);
    } else if (screen == C::CHARACTER_SCREEN) {
        ShowGated(ScreenID::Character);
    } else if (screen == C::LEADERBOARD_SCREEN) {
        CallHook(hooks.pressLeaderboard, "the leaderboard");
    } else if (screen == C::EVENT_SCREEN) {
        CallHook(hooks.pressEvent, "the event");
    } else if (screen == C::OFFERWALL_SCREEN) {
        // As in ShowGated, a missing canHudButtonBeEnabled hook counts as an open store. A locked
        // store ends the action here without the bubble that screen=Store would show.
        if (hooks.canHudButtonBeEnabled && !hooks.canHudButtonBeEnabled(ScreenID::Store)) {
            ActionRefused("the offer wall needs the store, which is locked");
            return true;
        }
        if (hooks.showScreen)
            hooks.showScreen(ScreenID::Store);
        CallHook(hooks.openOfferwall, "the offer wall");
    } else if (screen == C::TRADE_SCREEN) {
        if (!hooks.openTrade || !hooks.openTrade())
            ActionRefused("there is no trade to open");
    } else if (const std::optional<ScreenID> id = ScreenIDOfName(screen); id && *id != ScreenID::None) {
        if (hooks.showScreen)
            hooks.showScreen(*id);
        ActionNote("showed the screen " + screen);
    } else {
        ActionRefused("Screen ID " + screen + " is not defined in game");
    }
    return true;
}

bool DeeplinkToExecuteAction::Execute() {
    namespace C = DeeplinkConstants;
    const DeeplinkActionHooks& hooks = actionHooks();
    const std::string action = Query("action");
    if (action == C::TRUNKS_ACTION) {
        const std::string type = Query("type");
        // The hook is tested before it is called, since calling an empty std::function throws.
        // Without the hook no type is accepted, and the action fails.
        if (!hooks.isCrateType || !hooks.isCrateType(type)) {
            Engine::Log(Engine::LogType::Error,
                        std::string(kActionTag) + "Trunks: \"" + type + "\" is no crate type");
            return false;
        }
        if (!hooks.openCrate || !hooks.openCrate(type))
            ActionRefused("the store offers no crate card for " + type);
    } else if (action == C::BOSSFIGHT_ACTION) {
        if (!hooks.bossFight || !hooks.bossFight())
            ActionRefused("the boss fight is not open: the season's goals are not done");
    } else if (action == C::PROMO_ACTION) {
        if (!hooks.showPromo || !hooks.showPromo())
            ActionRefused("no promo runs");
    } else if (action == C::ADS_ACTION) {
        DeeplinkService* service = DeeplinkService::Instance();
        // Without a service or an availability check nothing could be polled, so the action ends
        // as done and the link goes on.
        if (service == nullptr || !hooks.adAvailable)
            return true;
        const std::string type = Query("type");
        // The wait can outlast the link, whose data is reset once its actions have run. The type
        // is therefore captured by value; a Query("type") inside the callback could come back
        // empty.
        service->WaitForAdAvailability(hooks.adAvailable, [type] {
            const DeeplinkActionHooks& h = actionHooks();
            if (type == C::MULTIPLIER_ADTYPE) {
                CallHook(h.playMultiplierAd, "the multiplier video");
            } else if (type == C::SOFTCURRENCY_ADTYPE) {
                if (!h.playSoftCurrencyAd || !h.playSoftCurrencyAd())
                    ActionRefused("the soft-currency video's requirements are not met");
            } else {
                // The callback has no result to return, so an unknown variant is logged but does
                // not drop the link's later actions.
                Engine::Log(Engine::LogType::Error,
                            std::string(kActionTag) + "Ads variant " + type + " not available");
            }
        });
    } else {
        ActionRefused("no action \"" + action + "\"");
    }
    return true;
}

bool DeeplinkToOfferAction::Execute() {
    const std::string offer = Query("offer");
    const DeeplinkActionHooks& hooks = actionHooks();
    if (!hooks.consumeOffer) {
        ActionRefused("offers cannot be claimed in this game");
        return true;
    }
    // The id is passed on as the link gave it. The hook reports nothing back, so later actions run
    // whatever becomes of the offer.
    hooks.consumeOffer(offer);
    return true;
}

// Never returns null: NONE, or a value outside the enum, gives a DeeplinkNoAction, so the service
// can call Execute on the result directly.
std::unique_ptr<IDeeplinkAction> DeeplinkActionSelector::GetDeeplinkAction(DeeplinkActionType type) {
    switch (type) {
        case DeeplinkActionType::SCREEN:
            return std::make_unique<DeeplinkToWindowAction>();
        case DeeplinkActionType::ACTION:
            return std::make_unique<DeeplinkToExecuteAction>();
        case DeeplinkActionType::OFFER:
            return std::make_unique<DeeplinkToOfferAction>();
        case DeeplinkActionType::NONE:
            break;
    }
    return std::make_unique<DeeplinkNoAction>();
}

}  // namespace Features::Deeplink
