/*
 * Answers the promo bar's and button's questions about the rest of the game by calling the
 * installed hooks, and bounds the numbers that come back. Yes-or-no questions go through Ask,
 * whose fallback is picked per question so that a missing hook keeps a dialog closed. Slot
 * settings pass through Clamped and the check interval through its own limits before use. The
 * state kept here is the wired set of hook names already reported.
 */
#include "promos/PromoHud.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/Debug.h"
#include "promos/PromoSources.h"

namespace Features::Promos::PromoHud {

namespace {

using Moorfield::Core::Debug;

PromoHudHooks& Hooks() {
    return PromoHudHooks::Get();
}

// Asks a boolean hook; an empty one answers `fallback` and is reported.
bool Ask(const std::function<bool()>& hook, const char* name, bool fallback) {
    if (!hook) {
        ReportMissing(name);
        return fallback;
    }
    return hook();
}

}  // namespace

void ReportMissing(const char* hook) {
    // Insert tells whether the name is new, so a hook polled on every check is logged a single
    // time.
    auto& reported = Engine::Wired<std::set<std::string>, struct MissingPromoHudHooks>("promos");
    if (reported.insert(hook).second)
        Debug::LogWarning(std::string("[PromoHud] hook not installed: ") + hook);
}

PromoSlotValues Clamped(PromoSlotValues values) {
    if (values.count < 1 || values.count > kMaxSlotCount) {
        Debug::LogError("[PromoHud] promo slot count " + std::to_string(values.count) + " clamped to 1.." +
                        std::to_string(kMaxSlotCount));
        values.count = std::clamp(values.count, 1, kMaxSlotCount);
    }
    // NaN needs the isfinite test, because comparing it with the limit is false and would let it
    // through. A finite 5000 becomes 4096, while NaN or infinity becomes 0.
    if (!std::isfinite(values.space) || std::fabs(values.space) > kMaxSlotSpace) {
        Debug::LogError("[PromoHud] promo slot space " + std::to_string(values.space) + " is out of range");
        values.space =
            std::isfinite(values.space) ? std::clamp(values.space, -kMaxSlotSpace, kMaxSlotSpace) : 0;
    }
    if (!std::isfinite(values.moveDuration) || values.moveDuration < 0 ||
        values.moveDuration > kMaxMoveDuration) {
        Debug::LogError("[PromoHud] promo slot move duration " + std::to_string(values.moveDuration) +
                        " is out of range");
        // Infinity can go through clamp here: +infinity gives 60 and -3 gives 0. NaN is split off
        // because clamp would hand it back unchanged.
        values.moveDuration =
            std::isnan(values.moveDuration) ? 0 : std::clamp(values.moveDuration, 0.0f, kMaxMoveDuration);
    }
    return values;
}

PromoSlotValues SlotSettings() {
    const PromoHudHooks& hooks = Hooks();
    // A remote record that is present but disabled is skipped as a whole; its values are not mixed
    // with the core ones.
    if (hooks.remoteSlotSettings)
        if (const std::optional<RemotePromoSlotSettings> remote = hooks.remoteSlotSettings();
            remote && remote->isEnabled)
            return Clamped(remote->values);
    return Clamped(hooks.coreSlotSettings ? hooks.coreSlotSettings() : PromoSlotValues{});
}

void ShowDialog(const PromoPtr& promo) {
    if (!promo)
        return;
    // The opener may destroy whoever asked: it gets its own handle on the promo.
    const PromoPtr held = promo;
    if (const auto& show = Hooks().showPromoDialog)
        show(held);
    else
        ReportMissing("showPromoDialog");
}

bool TapMayOpen() {
    const PromoHudHooks& hooks = Hooks();
    // The blocking questions fall back to true and the map's existence to false, so a missing hook
    // refuses the tap. The map's own sequence is asked about only once the map is known to exist.
    if (Ask(hooks.inCharacterRevealSequence, "inCharacterRevealSequence", true))
        return false;
    if (Ask(hooks.inBusinessSparkleSequence, "inBusinessSparkleSequence", true))
        return false;
    if (!Ask(hooks.mapScreenExists, "mapScreenExists", false))
        return false;
    return !Ask(hooks.mapBusinessSparkleActive, "mapBusinessSparkleActive", true);
}

bool CanShowOnMap(UserDataContent contentMode) {
    switch (contentMode) {
        case UserDataContent::Permanent:
            return Ask(Hooks().canShowPermanentDialogOnMap, "canShowPermanentDialogOnMap", false);
        case UserDataContent::TimeLimitedEvent:
            return Ask(Hooks().canShowEventDialogOnMap, "canShowEventDialogOnMap", false);
        default:
            // Other content modes have no map condition, so nothing holds them back.
            return true;
    }
}

bool IsSafeToShowOnMap() {
    return Ask(Hooks().isSafeToShowDialogOnMap, "isSafeToShowDialogOnMap", false);
}

ScreenID CurrentScreen() {
    if (const auto& current = Hooks().currentScreen)
        return current();
    ReportMissing("currentScreen");
    return ScreenID::None;
}

int32_t ActivePlotPointCount() {
    const auto& count = Hooks().activePlotPointCount;
    return count ? count() : 0;
}

double CheckIntervalSeconds() {
    const auto& interval = Hooks().canShowPromoCheckIntervalSeconds;
    const double seconds = interval ? interval() : 5.0;
    // A broken setting must neither make the wait spin every frame nor stop it for ever.
    if (!std::isfinite(seconds) || seconds <= 0)
        return 5.0;
    // 7200 becomes 3600, while 0.5 is kept as it is.
    return std::min(seconds, 3600.0);
}

void PlayOpenMenu() {
    if (const auto& play = Hooks().playOpenMenu)
        play();
}

PromoViewEvent ViewEvent(const Promo& promo) {
    PromoViewEvent event;
    event.actionName = VIEWPROMO_TELVAR_NAME;
    if (PromoSources::Get().CurrentContentMode() == UserDataContent::Permanent)
        event.source = "mainGame";
    else
        event.source = Hooks().eventId ? Hooks().eventId() : std::string();
    event.subSource = promo.IsCurrencyTypeUSD() ? promo.productId() : promo.GetReferenceName();
    event.details = promo.PromoName().value_or("");
    return event;
}

void SendViewEvent(const Promo& promo) {
    const PromoViewEvent event = ViewEvent(promo);
    if (const auto& send = Hooks().sendAnalytics)
        send(event);
    else
        ReportMissing("sendAnalytics");
}

Engine::Routine WaitUntilCanShowPromo(UserDataContent contentMode, double firstDelay) {
    if (firstDelay > 0)
        co_yield Engine::WaitForSeconds{firstDelay};
    // Other modes still sit through the first delay, because it comes before this test.
    if (contentMode != UserDataContent::Permanent && contentMode != UserDataContent::TimeLimitedEvent)
        co_return;
    // The map is tested before the first interval, so a free map ends the routine at once. The
    // interval is read again on each round, so a changed setting counts from the next wait.
    while (!CanShowOnMap(contentMode))
        co_yield Engine::WaitForSeconds{CheckIntervalSeconds()};
}

}  // namespace Features::Promos::PromoHud
