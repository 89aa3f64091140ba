/*
 * Draws three cards at random into persisted slots and keeps a game-clock trigger for the next
 * draw. Activate supplies the context that drawing and the trigger need, and Refresh derives the
 * trigger's finish from the stored time of the last draw. When the trigger fires, or a content
 * switch finds the interval over, UpdateCards empties the slots, stamps the time, fills the slots
 * one by one and clears the purchase counts. Slots hold only card type strings, which the context
 * turns back into design data. Listeners run in the middle of these steps, so several methods hold
 * a reference to the record while they work.
 */
#include "player/records/StoreState.h"

#include <cmath>
#include <exception>
#include <utility>

#include "core/Debug.h"
#include "engine/Random.h"
#include "player/records/SavedValues.h"

MOORFIELD_GSOBJECT_TYPE(StoreState, Moorfield::GenericStore::GSObject, "StoreState");
MOORFIELD_GSOBJECT_TYPE(StoreState::CardPurchaseData, Moorfield::GenericStore::GSObject,
                        "StoreState+CardPurchaseData");

namespace {

constexpr const char* kAreaStoreState = "StoreState";
// These keys name saved values, so a changed key would make existing records read as never drawn
// or without purchases.
constexpr const char* kLastResetKey = "lastStoreResetTime";
constexpr const char* kPurchasesKey = "cardPurchases";

// Null becomes the empty string, which is the stored form of an empty slot.
std::string CardTypeOf(const IProgressData* data) {
    return data ? data->GetLegacyCardType() : std::string();
}

}  // namespace

StoreState::CardPurchaseData::CardPurchaseData() = default;

int32_t StoreState::CardPurchaseData::amount() {
    return PlayerSavedValues::ReadCount(*this, "amount", 0, kAreaStoreState);
}

StoreState::StoreState() = default;

// The default is the minimum date, which OnContentChangedHandler compares against to recognise a
// record that was never drawn.
Engine::DateTime StoreState::lastStoreResetTime() {
    return PlayerSavedValues::ReadDate(*this, kLastResetKey, Engine::DateTime::MinValue(), kAreaStoreState);
}

void StoreState::SetLastStoreResetTime(Engine::DateTime time) {
    // A first write of the value the property already reads is no change.
    lastStoreResetTime();
    if (SetProperty(time, kLastResetKey))
        PropertyChanged.Invoke(kLastResetKey);
}

// SlotKey(2) gives "slot2CardData". The key serves both the saved value and the PropertyChanged
// argument, and the value under it is a card type string, not the data itself.
std::string StoreState::SlotKey(int slot) {
    return "slot" + std::to_string(slot) + "CardData";
}

std::string StoreState::SlotCardType(int slot) {
    return GetProperty<std::string>(std::string(), SlotKey(slot));
}

std::shared_ptr<const IProgressData> StoreState::SlotCardData(int slot) {
    const std::string cardType = SlotCardType(slot);
    if (cardType.empty() || !_context)
        return nullptr;
    return _context->DataFromCardType(cardType);
}

void StoreState::SetSlot(int slot, const IProgressData* data) {
    SetSlotCardType(slot, CardTypeOf(data));
}

// The slot is read before the write for the same reason as in SetLastStoreResetTime: emptying a
// slot that already reads as empty should raise no event.
void StoreState::SetSlotCardType(int slot, const std::string& cardType) {
    const std::string key = SlotKey(slot);
    SlotCardType(slot);
    if (SetProperty(cardType, key))
        PropertyChanged.Invoke(key);
}

bool StoreState::StandsInASlot(const std::string& cardType) {
    // An empty slot reads as the empty string, so without this test an empty card type would match
    // it and count as offered.
    if (cardType.empty())
        return false;
    for (int slot = 1; slot <= 3; ++slot)
        if (SlotCardType(slot) == cardType)
            return true;
    return false;
}

// Used where a missing context is a caller's error worth logging. Methods for which it is an
// ordinary case test _context themselves and return quietly.
bool StoreState::RequireContext(const char* operation) const {
    if (_context)
        return true;
    Moorfield::Core::Debug::LogErrorFormat("[{0}] {1} needs the store state to be active.", kAreaStoreState,
                                           operation);
    return false;
}

void StoreState::Activate(StoreStateContext& context) {
    _context = &context;
    Refresh();
}

void StoreState::Deactivate() {
    // The clock is reached through the context, so the trigger has to be cancelled before the
    // context is forgotten.
    if (_resetTimer && _context)
        _context->clock().CancelTrigger(_resetTimer);
    _resetTimer.reset();
    _context = nullptr;
}

GameClockTriggers::Callback StoreState::ResetCallback() {
    // The callback holds the record weakly, since a shared pointer would keep it alive as long as
    // the callback exists. The raw pointer is used only while the locked one proves the record is
    // still there.
    std::weak_ptr<GSObject> self = weak_from_this();
    StoreState* raw = this;
    return [self, raw] {
        // The record may be gone (a reset dropped its graph) while its trigger was due.
        if (auto alive = self.lock())
            raw->HandleResetTimerComplete();
    };
}

void StoreState::Refresh() {
    if (!RequireContext("Refresh"))
        return;
    GameClockTriggers& clock = _context->clock();
    const double interval = _context->cardResetIntervalSeconds();
    // The isfinite test is needed for NaN, which compares false with 0 and would pass the second
    // test alone.
    if (!std::isfinite(interval) || interval <= 0) {
        // Such a trigger would fire on every pass and redraw the cards each frame.
        Moorfield::Core::Debug::LogErrorFormat(
            "[{0}] The card reset interval {1} s is no positive number of seconds; the cards are not redrawn "
            "on "
            "a timer.",
            kAreaStoreState, interval);
        if (_resetTimer)
            clock.CancelTrigger(_resetTimer);
        _resetTimer.reset();
        return;
    }
    const Engine::DateTime start = lastStoreResetTime();
    // If the addition below throws, this maximum date remains as the finish.
    Engine::DateTime finish = Engine::DateTime::MaxValue();
    try {
        // A draw at 10:00 with an interval of 14400 s finishes at 14:00. For a record never drawn
        // the start is the minimum date, so the finish lies far in the past.
        finish = start + Engine::TimeSpan::FromSeconds(interval);
    } catch (const std::exception&) {
        // Past the last date: the cards stay.
    }
    if (_resetTimer)
        clock.AmendTrigger(_resetTimer, start, finish, ResetCallback());
    else
        _resetTimer = clock.CreateTrigger(start, finish, ResetCallback(), RESET_TRIGGER_ID);
}

void StoreState::HandleResetTimerComplete() {
    const auto keep = weak_from_this().lock();
    // UpdateCards must come first because it stamps the new draw time from which Refresh computes
    // the finish. The other way round, the trigger would be set again to the finish that has just
    // passed.
    UpdateCards();
    Refresh();
}

// Works through the setters, so each value that really changes raises PropertyChanged. The
// purchase counts and the trigger are left as they are.
void StoreState::Reset() {
    // A listener of PropertyChanged may drop the record's graph; keep it for the call.
    const auto keep = weak_from_this().lock();
    SetLastStoreResetTime(Engine::DateTime::MinValue());
    for (int slot = 1; slot <= 3; ++slot)
        SetSlotCardType(slot, std::string());
}

// Rebuilds the pool that GetAvailableCardData uses up. Without a context the pool stays empty.
void StoreState::UpdateAvailableCardDatas() {
    _availableCardDatas.clear();
    if (!_context)
        return;
    for (const auto& asset : _context->SeasonStoreAssets())
        if (asset && asset->CanAwardCard())
            _availableCardDatas.push_back(asset);
}

// Draws from the pool without putting back: a candidate leaves it whether it is used or rejected,
// so the loop ends after at most as many passes as there are assets. Once the pool is used up, the
// player's own upgradeables supply the card.
std::shared_ptr<const IProgressData> StoreState::GetAvailableCardData() {
    while (!_availableCardDatas.empty()) {
        const int32_t index = Engine::Random::Range(0, int32_t(_availableCardDatas.size()));
        std::shared_ptr<const IProgressData> candidate = _availableCardDatas[size_t(index)];
        _availableCardDatas.erase(_availableCardDatas.begin() + index);
        if (!StandsInASlot(CardTypeOf(candidate.get())))
            return candidate;
    }
    return GetRandomCard();
}

// Needs an active context, as does GetRandomCard. The business question is put to the context only
// for businesses, the one kind it is defined for.
bool StoreState::IsValidAsRandomCard(const IUpgradeable& upgradeable) {
    const IProgressData* data = upgradeable.GetDataAsset();
    if (!data)
        return false;
    const UpgradeableType type = data->GetAssociatedUpgradeableType();
    if (type == UpgradeableType::Costume)
        return false;
    if (StandsInASlot(data->GetLegacyCardType()))
        return false;
    if (type == UpgradeableType::Business && !_context->IsPurchasedActiveBusiness(upgradeable))
        return false;
    return data->GetDisplayName() != CARD_PIM_VARRO;
}

// Each entry shares ownership of the upgradeable but points at its data, so the returned card
// stays valid after the local list is gone. Null when no upgradeable qualifies, which leaves the
// slot empty.
std::shared_ptr<const IProgressData> StoreState::GetRandomCard() {
    std::vector<std::shared_ptr<const IProgressData>> valid;
    for (const auto& upgradeable : _context->Upgradeables())
        if (upgradeable && IsValidAsRandomCard(*upgradeable))
            // The data lives as long as the item that holds it.
            valid.emplace_back(upgradeable, upgradeable->GetDataAsset());
    if (valid.empty())
        return nullptr;
    return valid[size_t(Engine::Random::Range(0, int32_t(valid.size())))];
}

void StoreState::UpdateCards() {
    if (!RequireContext("UpdateCards"))
        return;
    // A listener may drop the record's graph; keep it alive for the call.
    const auto keep = weak_from_this().lock();
    // Emptying the slots first lets the previous cards be drawn again; StandsInASlot then rejects
    // only cards already placed in this round.
    Reset();
    SetLastStoreResetTime(_context->clock().now());
    UpdateAvailableCardDatas();
    // Each card is stored before the next is drawn, which keeps one card type from filling two
    // slots. The temporary pointer lives until SetSlot returns.
    for (int slot = 1; slot <= 3; ++slot)
        SetSlot(slot, GetAvailableCardData().get());
    // Cleared before onCardsUpdated, so its listeners already find the counts at 0.
    ClearListProperty(kPurchasesKey);
    onCardsUpdated.Invoke();
}

void StoreState::OnContentChangedHandler(UserDataContent, UserDataContent) {
    if (!RequireContext("OnContentChangedHandler"))
        return;
    const auto keep = weak_from_this().lock();
    try {
        UpdateAvailableCardDatas();
        const Engine::DateTime last = lastStoreResetTime();
        // With an interval of 3600 s, cards drawn exactly 3600 s ago stay and those drawn 3601 s
        // ago are replaced. A clock put back gives a negative age, which also keeps the cards.
        if (last != Engine::DateTime::MinValue() &&
            (_context->clock().now() - last).TotalSeconds() <= _context->cardResetIntervalSeconds()) {
            Refresh();
            return;
        }
        // Set only on this path; a redraw by the trigger leaves the flag alone. It stays set until
        // ResetCardsFlag.
        _cardsRefreshed = true;
        _context->ShowCardRefreshNotification();
        UpdateCards();
        Refresh();
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogError(std::string("StoreState.Activate:\n") + e.what());
    }
}

// Keeps one entry per card type: the first purchase adds an entry with amount 1, and a later one
// raises that same entry, say from 2 to 3.
void StoreState::AddCardPurchase(const IProgressData& data) {
    const std::string cardType = data.GetLegacyCardType();
    for (const auto& entry : GetListProperty<std::shared_ptr<CardPurchaseData>>(kPurchasesKey)) {
        if (entry && entry->cardType() == cardType) {
            entry->SetAmount(PlayerSavedValues::SaturatingAdd(entry->amount(), 1));
            return;
        }
    }
    auto entry = std::make_shared<CardPurchaseData>();
    entry->SetCardType(cardType);
    entry->SetAmount(1);
    AddItemToListProperty(entry, kPurchasesKey);
}

int32_t StoreState::GetCardPurchases(const IProgressData& data) {
    const std::string cardType = data.GetLegacyCardType();
    for (const auto& entry : GetListProperty<std::shared_ptr<CardPurchaseData>>(kPurchasesKey))
        if (entry && entry->cardType() == cardType)
            return entry->amount();
    return 0;
}

bool StoreState::IsCardAvailableForPurchase(const IProgressData* data) {
    return data != nullptr && StandsInASlot(data->GetLegacyCardType());
}

// A finish set at the draw is at most one interval away while the clock runs forward. With 14400 s
// and a draw at 10:00, a clock put back to 09:00 leaves 18000 s.
bool StoreState::IsRemainingTimeBiggerThanDefault() {
    if (!_resetTimer || !_context)
        return false;
    return _resetTimer->remainingTime().TotalSeconds() > _context->cardResetIntervalSeconds();
}

// Changes only the stored time; the trigger keeps its finish until Refresh amends it.
void StoreState::ResetLastStoreResetTime() {
    if (RequireContext("ResetLastStoreResetTime"))
        SetLastStoreResetTime(_context->clock().now());
}
