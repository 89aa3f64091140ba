/*
 * Keeps a timed economy bonus per asset: activation switches the asset's modifier on and sets a
 * clock trigger for the stored end, and the trigger's callback ends it through DeactivateAdBonus.
 * UpdateAdBonus and HandleContentSwitched compare the stored end with the clock and go through
 * Switch to one of the two. _running pairs weakly held assets with their triggers, and
 * IsBonusActive reads its answer from there. The clock, player data and notifications are reached
 * through sources(); an end of DateTime::MinValue means that no bonus is stored.
 */
#include "ads/AdBonusRunner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Debug.h"
#include "data/records/AdBonusData.h"
#include "economy/model/EconomyService.h"
#include "economy/records/EconomyModifier.h"
#include "economy/records/EconomyVariable.h"
#include "engine/Wiring.h"
#include "platform/ports/NotificationService.h"

using Moorfield::Core::Debug;

namespace {

// An empty source gives the fallback. Callers that pass nullptr spell out T, since its own type
// would conflict with the pointer type during deduction.
template <class T>
T Read(const std::function<T()>& source, T otherwise) {
    return source ? source() : otherwise;
}

TimerService* Clock() {
    return Read<TimerService*>(AdBonusRunner::sources().clock, nullptr);
}

Engine::DateTime StoredEnd() {
    return Read(AdBonusRunner::sources().adBonusEndTimeUtc, Engine::DateTime::MinValue());
}

UserDataContent CurrentContent() {
    return Read(AdBonusRunner::sources().contentMode, UserDataContent::None);
}

void StoreEnd(UserDataContent content, Engine::DateTime end) {
    if (const auto& store = AdBonusRunner::sources().setAdBonusEndTimeUtc)
        store(content, end);
}

void TellPlayer() {
    // Copied: a listener may change the installed sources.
    if (const std::function<void()> tell = AdBonusRunner::sources().globalBonusChanged)
        tell();
}

bool HasPlayer() {
    const auto& hasPlayer = AdBonusRunner::sources().hasPlayer;
    return hasPlayer && hasPlayer();
}

// Weak, so a waiting trigger does not keep the asset loaded. The call goes to the installed
// runner, whichever runner armed the trigger.
TimerService::Callback DeactivateLater(const std::shared_ptr<AdBonusData>& data) {
    std::weak_ptr<AdBonusData> weak = data;
    return [weak] {
        // The asset went with a data reload: its bonus went with it.
        if (const std::shared_ptr<AdBonusData> alive = weak.lock())
            AdBonusRunner::Installed().DeactivateAdBonus(alive);
    };
}

}  // namespace

AdBonusRunner::Sources& AdBonusRunner::sources() {
    return Engine::Wired<Sources>("ads");
}

AdBonusRunner& AdBonusRunner::Installed() {
    return Engine::Wired<AdBonusRunner>("ads");
}

std::shared_ptr<AdBonusData> AdBonusRunner::Current() {
    return Read<std::shared_ptr<AdBonusData>>(sources().adBonusData, nullptr);
}

// Entries match by the asset's address, not its content. An expired entry locks to null, so a new
// asset at a reused address does not inherit an old trigger.
AdBonusRunner::Running* AdBonusRunner::Find(const AdBonusData& data) {
    for (Running& running : _running)
        if (running.data.lock().get() == &data)
            return &running;
    return nullptr;
}

const AdBonusRunner::Running* AdBonusRunner::Find(const AdBonusData& data) const {
    return const_cast<AdBonusRunner*>(this)->Find(data);
}

// The reference lasts until entries are next added or erased, because _running is a vector; take
// it again after a call that may reach this runner.
AdBonusRunner::Running& AdBonusRunner::Entry(const std::shared_ptr<AdBonusData>& data) {
    if (Running* found = Find(*data))
        return *found;
    // Assets of an earlier data load are gone; so are their entries.
    std::erase_if(_running, [](const Running& running) { return running.data.expired(); });
    _running.push_back({data, nullptr});
    return _running.back();
}

// A trigger that has fired may still be in the entry, so its presence alone does not count as
// active.
bool AdBonusRunner::IsBonusActive(const AdBonusData& data) const {
    const Running* running = Find(data);
    return running != nullptr && running->trigger != nullptr && !running->trigger->eventReady();
}

TimerService::TimerEventRequestPtr AdBonusRunner::GetTimerRequest(const AdBonusData& data) const {
    const Running* running = Find(data);
    return running != nullptr ? running->trigger : nullptr;
}

std::shared_ptr<EconomyVariable> AdBonusRunner::GetBonusVariable(const AdBonusData& data) {
    return std::dynamic_pointer_cast<EconomyVariable>(
        static_cast<std::shared_ptr<Engine::Asset>>(data._adBonus));
}

std::shared_ptr<EconomyModifier> AdBonusRunner::GetBonusModifier(const AdBonusData& data) {
    return std::dynamic_pointer_cast<EconomyModifier>(
        static_cast<std::shared_ptr<Engine::Asset>>(data._adBonusModifier));
}

double AdBonusRunner::GetBaseBonusValue(const AdBonusData& data) {
    const std::shared_ptr<EconomyVariable> variable = GetBonusVariable(data);
    return variable != nullptr ? variable->baseValue().ReadValue() : 0.0;
}

std::string AdBonusRunner::GetBonusText(const AdBonusData& data) {
    const std::shared_ptr<EconomyVariable> variable = GetBonusVariable(data);
    const std::shared_ptr<EconomyModifier> modifier = GetBonusModifier(data);
    if (variable == nullptr || modifier == nullptr)
        return {};
    const EconomyService* economy = EconomyService::main();
    return economy != nullptr ? modifier->FormatString(variable->Evaluate(), economy->displayFormats())
                              : modifier->FormatString(variable->Evaluate());
}

Engine::TimeSpan AdBonusRunner::GetRemainingTime() {
    const Engine::DateTime end = StoredEnd();
    const TimerService* clock = Clock();
    if (end == Engine::DateTime::MinValue() || clock == nullptr)
        return Engine::TimeSpan();
    return end - clock->utcNow();
}

void AdBonusRunner::ScheduleReminder() {
    NotificationService* notifications = Read<NotificationService*>(sources().notifications, nullptr);
    if (notifications == nullptr || !Read(sources().notificationPermissionRequested, false))
        return;
    const double seconds = GetBonusDuration();
    // NaN, infinite, zero and negative times schedule nothing. Otherwise 90.5 seconds become 90
    // and 91.5 become 92, while anything above 2147483647 is held at that figure.
    if (!std::isfinite(seconds) || seconds <= 0)
        return;  // nothing left to remind of
    // Rounded to nearest, ties to even (the default rounding mode).
    const double whole = std::nearbyint(std::min(seconds, double(std::numeric_limits<int32_t>::max())));
    notifications->ScheduleNotification(NOTIFICATION_NAME, static_cast<int64_t>(whole));
}

void AdBonusRunner::ActivateAdBonus(const std::shared_ptr<AdBonusData>& data) {
    if (data == nullptr)
        return;
    // The modifier is handled before the trigger is set: once armed, IsBonusActive answers true
    // and the modifier would stay off. Extending a running bonus thus moves the end without
    // activating the modifier twice.
    const std::shared_ptr<EconomyModifier> modifier = GetBonusModifier(*data);
    if (modifier == nullptr)
        Debug::LogWarning("[AdMediation] the ad bonus of " + data->name +
                          " has no economy modifier; the bonus times but pays nothing extra");
    // A live trigger means the modifier is on already.
    if (!IsBonusActive(*data) && modifier != nullptr)
        modifier->Activate();
    TimerService* clock = Clock();
    if (clock == nullptr)
        return;
    const Engine::DateTime start = clock->now();
    // The stored end is UTC while the trigger runs on the clock's local time: 10:00 UTC becomes
    // 12:00 for a player at UTC+2. The end is the current world's, so data has to be that world's
    // asset.
    const Engine::DateTime finish = StoredEnd().ToLocalTime();
    // Held across the clock's calls: a trigger due at once may run its
    // callback, which changes the entries.
    TimerService::TimerEventRequestPtr trigger = Entry(data).trigger;
    if (trigger != nullptr) {
        clock->AmendTrigger(trigger, start, finish, DeactivateLater(data), false, true, false);
    } else {
        trigger = clock->CreateTrigger(start, finish, DeactivateLater(data), false, {}, false, false, -1);
        if (trigger != nullptr) {
            trigger->id = TIMER_ID;
            // Entry is looked up again because CreateTrigger may have run the callback, and a
            // reference taken before it could dangle.
            Entry(data).trigger = trigger;
        }
    }
    ScheduleReminder();
    TellPlayer();
}

void AdBonusRunner::DeactivateAdBonus(const std::shared_ptr<AdBonusData>& data) {
    if (data == nullptr)
        return;
    // Runs even when no trigger is armed, as UpdateAdBonus also comes here when no end is stored.
    if (const std::shared_ptr<EconomyModifier> modifier = GetBonusModifier(*data))
        modifier->Deactivate();
    if (Running* running = Find(*data)) {
        const TimerService::TimerEventRequestPtr trigger = std::move(running->trigger);
        running->trigger = nullptr;
        // A trigger forgotten before its end must not fire later and clear
        // the end of a bonus started after this one.
        if (trigger != nullptr && !trigger->eventReady())
            if (TimerService* clock = Clock())
                clock->CancelTrigger(trigger);
    }
    if (!HasPlayer())
        return;
    // The asset's own world is cleared, not the current one: an event bonus that runs out while
    // the permanent world is open must leave the permanent end alone.
    StoreEnd(data->contentMode, Engine::DateTime::MinValue());
    TellPlayer();
}

void AdBonusRunner::AdBonusSimulateTime(const std::shared_ptr<AdBonusData>& data, int32_t seconds) {
    if (seconds < 0) {
        Debug::LogError("[AdMediation] a time skip of " + std::to_string(seconds) +
                        " seconds cannot move the ad bonus; it stays");
        return;
    }
    const Engine::DateTime end = StoredEnd();
    if (end == Engine::DateTime::MinValue() || !HasPlayer())
        return;
    // An end of 12:00:00 with 600 seconds becomes 11:50:00. It is stored before the trigger is
    // amended, because a trigger now due may run its callback and clear the end; storing
    // afterwards would bring an end back.
    const Engine::DateTime moved = end.AddSeconds(-double(seconds));
    StoreEnd(CurrentContent(), moved);
    if (data == nullptr)
        return;
    const TimerService::TimerEventRequestPtr trigger = GetTimerRequest(*data);
    if (TimerService* clock = Clock(); clock != nullptr && trigger != nullptr)
        clock->AmendTrigger(trigger, clock->now(), moved.ToLocalTime(), DeactivateLater(data), false, true,
                            false);
}

void AdBonusRunner::Switch(bool active) {
    const std::shared_ptr<AdBonusData> data = Current();
    if (active)
        ActivateAdBonus(data);
    else
        DeactivateAdBonus(data);
}

void AdBonusRunner::UpdateAdBonus() {
    const TimerService* clock = Clock();
    if (clock == nullptr)
        return;
    const Engine::DateTime end = StoredEnd();
    // An end exactly at now counts as over here, whereas HandleContentSwitched still arms it.
    Switch(end != Engine::DateTime::MinValue() && end > clock->utcNow());
}

void AdBonusRunner::HandleContentSwitched() {
    const TimerService* clock = Clock();
    const Engine::DateTime end = StoredEnd();
    Switch(clock != nullptr && end != Engine::DateTime::MinValue() && end >= clock->utcNow());
}

bool AdBonusRunner::IsBonusActive() const {
    const std::shared_ptr<AdBonusData> data = Current();
    return data != nullptr && IsBonusActive(*data);
}

std::shared_ptr<EconomyModifier> AdBonusRunner::bonusModifier() const {
    const std::shared_ptr<AdBonusData> data = Current();
    // Comes back whether the bonus runs or not; IsBonusActive tells which.
    return data != nullptr ? GetBonusModifier(*data) : nullptr;
}
