/*
 * Runs the account-wide part of the player record: guarded reads of saved values, moves of keys
 * from earlier layouts, and the bookkeeping for terms, news and A/B tests. Values of the world
 * being played live in a separate progress record; the forwarding methods reach it through
 * currentUserDataProgress, while methods that name the permanent or event world ask
 * PlayerRecordSources. Subscribe relays one progress record's events as events of this object, and
 * InvokePropertyChanged also passes property names to the economy side. Setting
 * currentUserDataProgress and calling Subscribe are separate steps, and neither causes the other
 * here.
 */
#include "player/records/UserData.h"

#include <cctype>
#include <limits>

#include "core/Debug.h"
#include "core/SystemExceptions.h"
#include "economy/records/EconomyProviderType.h"
#include "economy/records/PlayerBusiness.h"
#include "engine/Json.h"
#include "engine/Wiring.h"
#include "player/records/AbTestNames.h"
#include "player/records/EventServerCache.h"
#include "player/records/EventSummaryState.h"
#include "player/records/FacebookConnectState.h"
#include "player/records/ItemAmounts.h"
#include "player/records/NotificationState.h"
#include "player/records/OneTimeOffersState.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/Shards.h"
#include "player/records/SubscriptionSavedData.h"
#include "player/records/User.h"
#include "player/records/UserProgressData.h"

MOORFIELD_GSOBJECT_TYPE(UserData, Moorfield::GenericStore::GSObject, "UserData");

using Moorfield::Core::Debug;

namespace {

constexpr const char* kArea = "#UserData#";

// Never destroyed: a controller going away at exit still clears it.
UserData::CurrentSource& Source() {
    return Engine::Wired<UserData::CurrentSource, struct UserDataCurrentSourceTable>("player");
}

// Formulas may be evaluated while no world is current (before the first
// activation, after a reset): they read 0 then instead of throwing.
template <class V>
EconomyProperty Read(const char* name, const char* subscription, V (UserData::*get)()) {
    // The record is checked before the getter runs because getters such as seasonIndex go through
    // CurrentProgress, which throws without one. Every result is widened to double, so a season
    // index of 4 reads as 4.0.
    return EconomyProperty::Of<UserData>(
        name, EconomySubscriptionAttribute(subscription),
        [get](UserData& player) { return player.currentUserDataProgress ? double((player.*get)()) : 0.0; });
}

// What balance formulas read of the player.
const bool kProviderTypeRegistered = [] {
    // Each entry gives the property name, the subscription name and the getter. The two names may
    // differ, as seasonIndex and playerSeason do, so a rename has to consider both.
    EconomyProviderType::Register<UserData>(
        "UserData",
        {Read("seasonIndex", "playerSeason", &UserData::seasonIndex),
         Read("cashCrateLevel", "cashCrateLevel", &UserData::cashCrateLevel),
         Read("secondsSinceLastTimerTrunk", "secondsSinceLastTimerTrunk",
              &UserData::secondsSinceLastTimerTrunk),
         Read("goal", "playerGoal", &UserData::goal),
         Read("cashEarnedSinceAscension", "cashEarnedSinceAscension", &UserData::cashEarnedSinceAscension),
         Read("lifeTimeCashEarned", "lifeTimeCashEarned", &UserData::lifeTimeCashEarned),
         Read("cashPerSecond", "cashPerSecond", &UserData::cashPerSecond),
         Read("cash", "cash", &UserData::cash),
         Read("liquors", "liquors", &UserData::liquors),
         Read("characterCount", "characterCount", &UserData::characterCount),
         Read("highestCharacterLevel", "highestCharacterLevel", &UserData::highestCharacterLevel),
         Read("highestBusinessLevel", "highestBusinessLevel", &UserData::highestBusinessLevel),
         Read("highestCostumeLevel", "highestCostumeLevel", &UserData::highestCostumeLevel),
         Read("commonCharactersOwned", "commonCharactersOwned", &UserData::commonCharactersOwned),
         Read("rareCharactersOwned", "rareCharactersOwned", &UserData::rareCharactersOwned),
         Read("epicCharactersOwned", "epicCharactersOwned", &UserData::epicCharactersOwned),
         Read("legendaryCharactersOwned", "legendaryCharactersOwned", &UserData::legendaryCharactersOwned),
         Read("commonCharactersNotOwned", "commonCharactersNotOwned", &UserData::commonCharactersNotOwned),
         Read("rareCharactersNotOwned", "rareCharactersNotOwned", &UserData::rareCharactersNotOwned),
         Read("epicCharactersNotOwned", "epicCharactersNotOwned", &UserData::epicCharactersNotOwned),
         Read("legendaryCharactersNotOwned", "legendaryCharactersNotOwned",
              &UserData::legendaryCharactersNotOwned),
         Read("commonCharactersInSeason", "commonCharactersInSeason", &UserData::commonCharactersInSeason),
         Read("rareCharactersInSeason", "rareCharactersInSeason", &UserData::rareCharactersInSeason),
         Read("epicCharactersInSeason", "epicCharactersInSeason", &UserData::epicCharactersInSeason),
         Read("legendaryCharactersInSeason", "legendaryCharactersInSeason",
              &UserData::legendaryCharactersInSeason)});
    return true;
}();

// A key that is present but holds an absent value counts as not stored, which a plain ContainsKey
// test would not tell apart.
bool Stored(const Moorfield::GenericStore::GSObject& record, const char* key) {
    const auto* value = record.data().TryGetValue(key);
    return value != nullptr && !value->IsAbsent();
}

// Exactly "dd/MM/yyyy"; throws FormatException otherwise.
Engine::DateTime ParseTosDate(const std::string& text) {
    // Reads a fixed run of decimal digits and rejects signs and spaces. It does not check the
    // text's length itself, so the size test below has to come before the first call.
    const auto digits = [&](size_t from, size_t count) {
        int32_t value = 0;
        for (size_t i = from; i < from + count; ++i) {
            // The cast matters because isdigit is undefined for negative char values, which bytes
            // outside ASCII can give.
            if (!std::isdigit(static_cast<unsigned char>(text[i])))
                throw Engine::FormatException("not a dd/MM/yyyy date");
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    if (text.size() != 10 || text[2] != '/' || text[5] != '/')
        throw Engine::FormatException("not a dd/MM/yyyy date");
    const int32_t day = digits(0, 2), month = digits(3, 2), year = digits(6, 4);
    // The month is tested before DaysInMonth is asked, so that call gets a real month.
    // "29/02/2023" fails here, since that February has 28 days, while "29/02/2024" passes.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > Engine::DateTime::DaysInMonth(year, month))
        throw Engine::FormatException("not a dd/MM/yyyy date");
    return Engine::DateTime(year, month, day);
}

}  // namespace

namespace {
// Declared ahead of its definition because shards() uses the template first.
template <class R>
std::shared_ptr<R> SubRecordOf(UserData& record, const char* key);
}  // namespace

UserData::UserData() {
    (void)kProviderTypeRegistered;
}

// The owner is kept as a weak reference: the user holds this record, and a strong link back would
// form a cycle that keeps both alive.
UserData::UserData(const std::shared_ptr<User>& owner) : UserData() {
    _user = owner;
}

UserData::~UserData() = default;

std::shared_ptr<UserData> UserData::current() {
    // Calling an empty std::function would throw, so a cleared source is answered with null.
    const CurrentSource& source = Source();
    return source ? source() : nullptr;
}

void UserData::SetCurrentSource(CurrentSource source) {
    Source() = std::move(source);
}

std::shared_ptr<User> UserData::user() const {
    return std::static_pointer_cast<User>(_user.lock());
}

// Listeners of the record are told first, then the economy side. Both local notify writes and the
// names relayed from the followed progress record come through here.
void UserData::InvokePropertyChanged(const std::string& name) {
    PropertyChanged.Invoke(*this, name);
    _economyPropertyChanged.Invoke(name);
}

// --- the progress records ---

std::shared_ptr<UserProgressData> UserData::GetUserProgressDataFromContent(Content mode) {
    // Both and any other mode that is not TimeLimitedEvent fall back to the permanent record. A
    // caller that needs both records has to ask twice, as SetFtbPurchaseStateByContent does.
    const Content held = mode == Content::TimeLimitedEvent ? Content::TimeLimitedEvent : Content::Permanent;
    std::shared_ptr<UserProgressData> record = PlayerRecordSources::Progress(held);
    if (!record)
        throw Moorfield::Core::InvalidOperationException("no game controller holds the progress records");
    return record;
}

std::shared_ptr<UserProgressData> UserData::permanentUserDataProgress() const {
    return GetUserProgressDataFromContent(Content::Permanent);
}

std::shared_ptr<UserProgressData> UserData::eventUserDataProgress() const {
    return GetUserProgressDataFromContent(Content::TimeLimitedEvent);
}

int32_t UserData::permanentSeasonNumber() const {
    // The stored index starts at 0 and the season number at 1, so index 0 gives season 1. The
    // addition saturates instead of overflowing.
    return ItemAmounts::Add(permanentUserDataProgress()->seasonIndex(), 1);
}

Engine::DateTime UserData::lastPermanentProgressActiveTime() const {
    return permanentUserDataProgress()->lastActiveTime();
}

void UserData::SetLastPermanentProgressActiveTime(Engine::DateTime time) {
    permanentUserDataProgress()->SetLastActiveTime(time);
}

Engine::DateTime UserData::lastEventProgressActiveTime() const {
    return eventUserDataProgress()->lastActiveTime();
}

void UserData::SetLastEventProgressActiveTime(Engine::DateTime time) {
    eventUserDataProgress()->SetLastActiveTime(time);
}

void UserData::MigrateLegacyProgressKeys() {
    // The session count is looked up directly, so even an absent value under its key starts the
    // cleanup. Once the keys are gone, later calls end at the test below.
    const bool any = Stored(*this, LEGACY_IS_FIRST_START) || Stored(*this, LEGACY_PERMANENT_ACTIVE_TIME) ||
                     Stored(*this, LEGACY_EVENT_ACTIVE_TIME) || data().TryGetValue(LEGACY_SESSION_COUNT);
    if (!any)
        return;
    const std::shared_ptr<UserProgressData> permanent = PlayerRecordSources::Progress(Content::Permanent);
    const std::shared_ptr<UserProgressData> event = PlayerRecordSources::Progress(Content::TimeLimitedEvent);
    // Without the permanent record nothing has been read or removed yet, so a later call can still
    // move everything.
    if (!permanent)
        return;
    // Values are written to the progress records before their keys are removed. A value that
    // cannot be converted is logged and does not stop the load.
    try {
        if (Stored(*this, LEGACY_IS_FIRST_START))
            permanent->SetProperty(GetProperty<bool>(true, LEGACY_IS_FIRST_START), "isFirstStart");
        if (Stored(*this, LEGACY_PERMANENT_ACTIVE_TIME))
            permanent->SetLastActiveTime(GetProperty<Engine::DateTime>(LEGACY_PERMANENT_ACTIVE_TIME));
        if (event && Stored(*this, LEGACY_EVENT_ACTIVE_TIME))
            event->SetLastActiveTime(GetProperty<Engine::DateTime>(LEGACY_EVENT_ACTIVE_TIME));
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("#UserData# an earlier layout's values could not be moved: {0}", e.what());
    }
    data().Remove(LEGACY_IS_FIRST_START);
    data().Remove(LEGACY_PERMANENT_ACTIVE_TIME);
    // While the event record is missing, its old time stays under the old key, and a later call
    // can pick it up.
    if (event)
        data().Remove(LEGACY_EVENT_ACTIVE_TIME);
    // The session count was never part of the saved player.
    data().Remove(LEGACY_SESSION_COUNT);
    // The keys were removed from the raw data, not through a property write, so the record is
    // marked for saving by hand.
    Moorfield::GenericStore::IGSObjectStore::Current().SetDirty(this);
}

// --- account values ---

std::string UserData::clientVersion() {
    // The first read stores the running version, or an empty text without a version source. Later
    // reads return that stored value, even after an update of the program, until SetClientVersion
    // replaces it.
    if (!data().ContainsKey(CLIENT_VERSION)) {
        const auto& version = PlayerRecordSources::Get().applicationVersion;
        SetProperty(version ? version() : std::string(), CLIENT_VERSION);
    }
    return PlayerGuardedRead::Read<std::string>(*this, std::string(), CLIENT_VERSION, kArea);
}

void UserData::SetMusicOn(bool on) {
    SetProperty(on, MUSIC_ON);
    // Raised on every call, also when the setting keeps its value, so listeners must cope with
    // repeats. SetSfxOn works the same way.
    onMusicChanged.Invoke(on);
}

void UserData::SetSfxOn(bool on) {
    SetProperty(on, SFX_ON);
    onSfxChanged.Invoke(on);
}

void UserData::SetZoltCoins(double value) {
    // The old balance has to be read before the write, or the events would report the new value
    // twice. Going from 50 to 80 passes 80 and then 50.
    const double old = zoltCoins();
    // PropertyChanged goes out inside this call, before the two balance notices. Writing an equal
    // value sends none of the three.
    if (SetPropertyAndNotify(value, ZOLT_COINS)) {
        onZoltCoinsChanged.Invoke(*this, value, old);
        PlayerRecordSources::BalanceChanged(*this, UserDataCurrency::ZoltCoins, value, old);
    }
}

void UserData::IncrementVideoAdsWatchCount() {
    SetProperty(ItemAmounts::Add(videoAdsWatchCount(), 1), VIDEO_ADS_WATCH_COUNT);
}

std::shared_ptr<Shards> UserData::shards() {
    return SubRecordOf<Shards>(*this, "shards");
}

namespace {

template <class R>
std::shared_ptr<R> SubRecordOf(UserData& record, const char* key) {
    // Gives the record stored under the key and lets the store create and keep one if there is
    // none. Only a record of the wrong kind is handled below; other exceptions reach the caller.
    try {
        return record.GetProperty<std::shared_ptr<R>>([] { return std::make_shared<R>(); }, key);
    } catch (const Moorfield::Core::InvalidCastException&) {
        // Another kind of record under the key: a fresh one takes its place.
        auto fresh = std::make_shared<R>();
        // The replacement is stored as well as returned. Otherwise changes made through the
        // returned pointer would not belong to the saved player, and the next read would fail the
        // same way.
        record.SetProperty(fresh, key);
        return fresh;
    }
}

}  // namespace

std::shared_ptr<OneTimeOffersState> UserData::oneTimeOffersState() {
    return SubRecordOf<OneTimeOffersState>(*this, "oneTimeOffersState");
}

std::shared_ptr<SubscriptionSavedData> UserData::subscriptionSavedData() {
    return SubRecordOf<SubscriptionSavedData>(*this, "subscriptionSavedData");
}

std::shared_ptr<FacebookConnectState> UserData::facebookConnectState() {
    return SubRecordOf<FacebookConnectState>(*this, "facebookConnectState");
}

std::shared_ptr<EventServerCache> UserData::eventServerCache() {
    return SubRecordOf<EventServerCache>(*this, "eventServerCache");
}

std::shared_ptr<EventSummaryState> UserData::eventSummaryState() {
    return SubRecordOf<EventSummaryState>(*this, "eventSummaryState");
}

// Asks the record source directly instead of using permanentUserDataProgress, which would throw
// when no controller holds the permanent world; callers get null and must test for it.
std::shared_ptr<NotificationState> UserData::notificationState() const {
    const std::shared_ptr<UserProgressData> permanent = PlayerRecordSources::Progress(Content::Permanent);
    return permanent ? permanent->notificationState() : nullptr;
}

// --- terms of service and news ---

int32_t UserData::_tosLastVersionViewed() {
    if (Stored(*this, LEGACY_TOS_VERSION_VIEWED)) {
        // An earlier layout kept the version under another key with 0 for
        // "none"; 0 still reads as not accepted, so the value moves as it is.
        if (!data().ContainsKey(TOS_LAST_VERSION_VIEWED))
            SetProperty(PlayerGuardedRead::Read<int32_t>(*this, 0, LEGACY_TOS_VERSION_VIEWED, kArea),
                        TOS_LAST_VERSION_VIEWED);
        // If the new key already exists its value wins, and the old one is dropped unread. With
        // only an old value of 3, the 3 is stored under the new key and returned; with neither key
        // the result is -1.
        data().Remove(LEGACY_TOS_VERSION_VIEWED);
        Moorfield::GenericStore::IGSObjectStore::Current().SetDirty(this);
    }
    return PlayerGuardedRead::Read<int32_t>(*this, -1, TOS_LAST_VERSION_VIEWED, kArea);
}

Engine::DateTime UserData::_tosLastViewedUtc() {
    // The fallback is written in the saved text format, so a missing date takes the same path
    // through ParseTosDate as a stored one.
    const std::string earliest = Engine::DateTime::MinValue().ToString(TOS_DATE_PARSE_FORMAT);
    const std::string text = PlayerGuardedRead::Read<std::string>(*this, earliest, TOS_LAST_VIEWED, kArea);
    try {
        return ParseTosDate(text);
    } catch (const std::exception& e) {
        Debug::LogErrorFormat(
            "tosLastViewed ({0}) value has been corrupted. Replacing with new value.  \n {1}", text,
            e.what());
        // Overwriting the bad text means the next read finds a date in the expected form instead
        // of logging the same error again.
        SetProperty(earliest, TOS_LAST_VIEWED);
        return Engine::DateTime::MinValue();
    }
}

void UserData::UpdateTosVersionViewed(int32_t version) {
    _tosLastVersionViewed();  // an earlier layout's key goes first
    // The version is stored even when it is lower than the one before, unlike in MarkNewsAsSeen.
    SetProperty(version, TOS_LAST_VERSION_VIEWED);
    // The text keeps only day, month and year, so the time of day is lost when the value is read
    // back.
    SetProperty(Engine::DateTime::UtcNow().ToString(TOS_DATE_PARSE_FORMAT), TOS_LAST_VIEWED);
}

void UserData::MarkNewsAsSeen(int32_t newsId) {
    // With nothing stored the last id reads as -1, so id 0 can still be recorded. After 5, marking
    // 3 changes nothing, and HasSeenNews(4) is true because ids are compared by order.
    if (newsId > _newsLastViewed())
        SetProperty(newsId, NEWS_LAST_VIEWED);
}

// --- lists ---

void UserData::RemoveClaimedCreditID(const std::string& id) {
    // Without a saved list there is nothing to remove, and the list property is left untouched.
    if (data().ContainsKey(CLAIMED_CREDIT_IDS))
        RemoveItemFromListProperty(id, CLAIMED_CREDIT_IDS);
}

bool UserData::HasClaimedOfferwallReward(const std::string& id, int32_t timestamp) {
    for (const OfferwallRewardPtr& claimed : claimedOfferwallRewards())
        if (claimed && claimed->id() == id && claimed->timestamp() == timestamp)
            return true;
    return false;
}

void UserData::AddClaimedOfferwallRewards(const std::vector<OfferwallRewardPtr>& rewards) {
    // Rewards are appended without looking for duplicates, so a caller that wants each one listed
    // once has to ask HasClaimedOfferwallReward first.
    for (const OfferwallRewardPtr& reward : rewards)
        if (reward)
            AddItemToListProperty(reward, CLAIMED_OFFERWALL_REWARDS);
}

bool UserData::IsEventPreviouslyCompleted(const std::string& id) {
    for (const std::string& completed : completedEventIDs())
        if (completed == id)
            return true;
    return false;
}

// --- A/B test names ---

const std::unordered_set<std::string>& UserData::AbTestNames() {
    // The saved list is read once per record object and then served from the set, which gives
    // quick lookups and drops repeated names. Code that changes the saved list has to update the
    // set too.
    if (!_abTestNames) {
        std::unordered_set<std::string> names;
        try {
            for (const std::string& name : GetListProperty<std::string>(AB_TEST_NAME_SET))
                names.insert(name);
        } catch (const std::exception& e) {
            Debug::LogErrorFormat("#UserData# the A/B test names could not be read: {0}", e.what());
            // An unreadable list is replaced by an empty one, so the saved list and the set agree
            // again and later additions start from a valid list.
            SetListProperty<std::string>(AB_TEST_NAME_SET, {});
            names.clear();
        }
        _abTestNames = std::move(names);
    }
    return *_abTestNames;
}

bool UserData::TryAddNewAbTestName(const std::vector<std::string>* names) {
    if (names == nullptr)
        return false;
    try {
        // Called for its effect: it fills the optional set that the loop dereferences.
        AbTestNames();
        for (const std::string& name : *names) {
            // The set is updated inside the loop, so repeats within one call are caught too: "a",
            // "", "a" adds a single name.
            if (name.empty() || _abTestNames->contains(name))
                continue;
            // The saved list comes first. If this throws, the name is not in the set, and a later
            // call can try it again; names added earlier in the loop stay.
            AddItemToListProperty(name, AB_TEST_NAME_SET);
            _abTestNames->insert(name);
        }
        // True also when every name was empty or already known; it reports that nothing failed,
        // not that something was added.
        return true;
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("Failed to add new ab test name: {0}", e.what());
        return false;
    }
}

bool UserData::TrySaveXsollaPackageData(const std::string& json) {
    try {
        // Malformed text makes parse throw, and valid JSON of another kind, such as an array, is
        // turned into an exception here. Either way the text stored before stays.
        if (!Engine::Json::parse(json).is_object())
            throw Engine::FormatException("not a JSON object");
        // The text is stored as received, not written out again from the parsed value.
        SetProperty(json, XSOLLA_PACKAGE_SAVE_DATA_SET);
        return true;
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("Failed to save xsolla package data: {0}", e.what());
        return false;
    }
}

// --- single operations ---

void UserData::ResetFreeTrunkCrateTimer() {
    // Without a game clock the collect time stays as it was, but the event below is still raised.
    // With a clock, a current progress record is required, because the setter throws without one.
    if (const std::optional<Engine::DateTime> now = PlayerRecordSources::GameClockNow())
        SetLastCrateCollectTime(*now);
    onFreeCrateCollected.Invoke();
}

void UserData::SetFtbPurchaseStateByContent(bool state, Content mode) {
    // The named modes write to their own world's record whichever one is current; a value outside
    // the three goes to the current record.
    switch (mode) {
        case Content::Both:
            permanentUserDataProgress()->SetDidPurchaseFirstTimeBuyerPack(state);
            eventUserDataProgress()->SetDidPurchaseFirstTimeBuyerPack(state);
            break;
        case Content::TimeLimitedEvent:
            eventUserDataProgress()->SetDidPurchaseFirstTimeBuyerPack(state);
            break;
        case Content::Permanent:
            permanentUserDataProgress()->SetDidPurchaseFirstTimeBuyerPack(state);
            break;
        default:
            CurrentProgress().SetDidPurchaseFirstTimeBuyerPack(state);
            break;
    }
}

void UserData::Subscribe(const std::shared_ptr<UserProgressData>& record) {
    // A null record is ignored and leaves the present subscriptions in place; it does not act as
    // an unsubscribe.
    if (!record)
        return;
    // One record is followed at a time, since two would mix the events of two worlds. Passing the
    // same record again rebuilds its subscriptions, which picks up businesses added since.
    if (_subscribed)
        Unsubscribe(_subscribed);
    _subscribed = record;
    auto& subs = _progressSubscriptions;
    // The callbacks capture this object, and their subscriptions are kept in its member list,
    // which Unsubscribe empties.
    subs.push_back(record->PropertyChanged.Subscribe(
        [this](UserProgressData&, const std::string& name) { InvokePropertyChanged(name); }));
    subs.push_back(record->onAbstractCharacterAdded.Subscribe(
        [this](IUpgradeable& item) { onAbstractCharacterAdded.Invoke(item); }));
    subs.push_back(
        record->onCharacterAdded.Subscribe([this](IUpgradeable& item) { onCharacterAdded.Invoke(item); }));
    subs.push_back(
        record->onRepeaterAdded.Subscribe([this](IUpgradeable& item) { onRepeaterAdded.Invoke(item); }));
    subs.push_back(
        record->onCostumeAdded.Subscribe([this](IUpgradeable& item) { onCostumeAdded.Invoke(item); }));
    // The progress record is dropped from the arguments and this object takes its place as sender,
    // so listeners deal with the player record alone.
    subs.push_back(record->onCashChanged.Subscribe(
        [this](UserProgressData&, double now, double old) { onCashChanged.Invoke(*this, now, old); }));
    subs.push_back(record->onLiquorsChanged.Subscribe(
        [this](UserProgressData&, double now, double old) { onLiquorsChanged.Invoke(*this, now, old); }));
    // Any change in an input that a business reports leads to a full new calculation of the
    // income. Items that are not businesses are skipped by the cast. Subscribing itself does not
    // calculate anything.
    for (const ItemPtr& item : record->businesses())
        if (auto* business = dynamic_cast<IPlayerBusiness*>(item.get()))
            for (Engine::Subscription& sub :
                 business->FollowCashPerSecondInputs([this] { CalculateCashPerSecond(); }))
                subs.push_back(std::move(sub));
}

void UserData::Unsubscribe(const std::shared_ptr<UserProgressData>& record) {
    // A call for a record that is no longer followed does nothing, so a late unsubscribe of the
    // old world cannot cut off the new one.
    if (!record || record != _subscribed)
        return;
    // The subscriptions go while _subscribed still holds the record. Subscribe passes _subscribed
    // itself as the argument, so after the reset below the parameter may be null and must not be
    // used.
    _progressSubscriptions.clear();
    _subscribed.reset();
}

void UserData::Reset() {
    // Only the current record is let go; subscriptions stay until Unsubscribe. From here the
    // economy getters read 0, the item lists are empty and the plain forwarding methods throw.
    currentUserDataProgress.reset();
}

// --- forwarding ---

UserProgressData& UserData::CurrentProgress() const {
    // The single gate of the throwing forwarders. The reference it returns is backed by
    // currentUserDataProgress, so it should not be kept across a change of world or a Reset.
    if (!currentUserDataProgress)
        throw Moorfield::Core::InvalidOperationException("UserData: no current progress record");
    return *currentUserDataProgress;
}

bool UserData::isFirstStart() {
    return CurrentProgress().isFirstStart();
}
void UserData::SetIsFirstStart(bool value) {
    CurrentProgress().SetIsFirstStart(value);
}
int32_t UserData::seasonIndex() {
    return CurrentProgress().seasonIndex();
}
void UserData::SetSeasonIndex(int32_t value) {
    CurrentProgress().SetSeasonIndex(value);
}
bool UserData::isLastSeason() {
    return CurrentProgress().isLastSeason();
}
void UserData::SetIsLastSeason(bool value) {
    CurrentProgress().SetIsLastSeason(value);
}
int32_t UserData::cashCrateLevel() {
    return CurrentProgress().cashCrateLevel();
}
void UserData::SetCashCrateLevel(int32_t value) {
    CurrentProgress().SetCashCrateLevel(value);
}
Engine::DateTime UserData::lastCrateCollectTime() {
    return CurrentProgress().lastCrateCollectTime();
}
void UserData::SetLastCrateCollectTime(Engine::DateTime time) {
    CurrentProgress().SetLastCrateCollectTime(time);
}
double UserData::secondsSinceLastTimerTrunk() {
    return CurrentProgress().secondsSinceLastTimerTrunk();
}
void UserData::SetSecondsSinceLastTimerTrunk(double value) {
    CurrentProgress().SetSecondsSinceLastTimerTrunk(value);
}
bool UserData::didPurchaseFirstTimeBuyerPack() {
    return CurrentProgress().didPurchaseFirstTimeBuyerPack();
}
void UserData::SetDidPurchaseFirstTimeBuyerPack(bool value) {
    CurrentProgress().SetDidPurchaseFirstTimeBuyerPack(value);
}
int32_t UserData::goal() {
    return CurrentProgress().goal();
}
double UserData::cashEarnedSinceAscension() {
    return CurrentProgress().cashEarnedSinceAscension();
}
void UserData::SetCashEarnedSinceAscension(double value) {
    CurrentProgress().SetCashEarnedSinceAscension(value);
}
double UserData::lifeTimeCashEarned() {
    return CurrentProgress().lifeTimeCashEarned();
}
void UserData::SetLifeTimeCashEarned(double value) {
    CurrentProgress().SetLifeTimeCashEarned(value);
}
double UserData::cashPerSecond() {
    return CurrentProgress().cashPerSecond();
}
double UserData::cash() {
    return CurrentProgress().cash();
}
// Raises nothing itself. Listeners on this object hear of the record's cash event through
// Subscribe, so a current record that is not followed changes without notice here.
void UserData::SetCash(double value) {
    CurrentProgress().SetCash(value);
}
double UserData::liquors() {
    return CurrentProgress().liquors();
}
void UserData::SetLiquors(double value) {
    CurrentProgress().SetLiquors(value);
}
// Characters and repeaters are counted together: 3 characters and 2 repeaters give 5. Costumes and
// businesses do not count.
double UserData::characterCount() {
    UserProgressData& record = CurrentProgress();
    return double(record.characters().size() + record.repeaters().size());
}
Engine::DateTime UserData::adBonusEndTimeUtc() {
    return CurrentProgress().adBonusEndTimeUtc();
}
void UserData::SetAdBonusEndTimeUtc(Engine::DateTime time) {
    CurrentProgress().SetAdBonusEndTimeUtc(time);
}
Engine::DateTime UserData::liquorAdAvailableTime() {
    return CurrentProgress().liquorAdAvailableTime();
}
void UserData::SetLiquorAdAvailableTime(Engine::DateTime time) {
    CurrentProgress().SetLiquorAdAvailableTime(time);
}
Engine::DateTime UserData::floatingAdAvailableTime() {
    return CurrentProgress().floatingAdAvailableTime();
}
void UserData::SetFloatingAdAvailableTime(Engine::DateTime time) {
    CurrentProgress().SetFloatingAdAvailableTime(time);
}
double UserData::cashWhileAway() {
    return CurrentProgress().cashWhileAway();
}
void UserData::SetCashWhileAway(double value) {
    CurrentProgress().SetCashWhileAway(value);
}
int32_t UserData::highestCharacterLevel() {
    return CurrentProgress().highestCharacterLevel();
}
void UserData::SetHighestCharacterLevel(int32_t value) {
    CurrentProgress().SetHighestCharacterLevel(value);
}
// Answers 0 instead of throwing, so a caller cannot tell a missing record from a level of 0 by
// this value.
int32_t UserData::highestBusinessLevel() {
    return currentUserDataProgress ? currentUserDataProgress->highestBusinessLevel() : 0;
}
void UserData::SetHighestBusinessLevel(int32_t value) {
    if (currentUserDataProgress)
        currentUserDataProgress->SetHighestBusinessLevel(value);
}
int32_t UserData::highestCostumeLevel() {
    return CurrentProgress().highestCostumeLevel();
}
void UserData::SetHighestCostumeLevel(int32_t value) {
    CurrentProgress().SetHighestCostumeLevel(value);
}

// An empty list can mean that no world is current as well as that nothing is owned; the same holds
// for the three lists below.
std::vector<UserData::ItemPtr> UserData::businesses() {
    return currentUserDataProgress ? currentUserDataProgress->businesses() : std::vector<ItemPtr>();
}
std::vector<UserData::ItemPtr> UserData::characters() {
    return currentUserDataProgress ? currentUserDataProgress->characters() : std::vector<ItemPtr>();
}
std::vector<UserData::ItemPtr> UserData::repeaters() {
    return currentUserDataProgress ? currentUserDataProgress->repeaters() : std::vector<ItemPtr>();
}
std::vector<UserData::ItemPtr> UserData::costumes() {
    return currentUserDataProgress ? currentUserDataProgress->costumes() : std::vector<ItemPtr>();
}

namespace PlayerAbTestNames {

bool HasCurrentUserData() {
    return UserData::current() != nullptr;
}

// Null means that no player is loaded, which differs from an empty set. The pointer leads into the
// player record, so use it at once and do not keep it after the record may have gone.
const std::unordered_set<std::string>* CurrentAbTestNames() {
    const std::shared_ptr<UserData> data = UserData::current();
    return data ? &data->AbTestNames() : nullptr;
}

bool TryAddNewAbTestName(const std::vector<std::string>& names) {
    const std::shared_ptr<UserData> data = UserData::current();
    // Without a loaded player the names are dropped and the result is false, the same answer as
    // for a failed write.
    return data != nullptr && data->TryAddNewAbTestName(&names);
}

}  // namespace PlayerAbTestNames
