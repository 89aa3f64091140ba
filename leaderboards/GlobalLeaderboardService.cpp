/*
 * Turns backend replies for a time-limited event's global board into player objects, and gets a
 * player who has no bucket yet placed in one. The service first fetches the username and builds a
 * provider around the active player; the provider then waits for the introduction, saves remotely
 * if needed, requests the bucket and hands over one player per readable row. Backend callbacks
 * write into a shared State that the waiting coroutine polls once per resume, so results are
 * delivered from the routine and not from the callback. The bucketed mark in the event summary
 * links the two request paths: a usable reply on either one sets it, and both consult it before
 * forcing a placement.
 */
#include "leaderboards/GlobalLeaderboardService.h"

#include <cmath>
#include <limits>

#include "core/Debug.h"
#include "player/records/EventSummaryState.h"
#include "player/records/UserData.h"

using Moorfield::Core::Debug;

namespace Leaderboards {

namespace {

using Engine::Json;

// Null when there is no user, so callers test one pointer for both a missing user and a missing
// summary.
std::shared_ptr<EventSummaryState> Summary(const std::shared_ptr<UserData>& user) {
    return user ? user->eventSummaryState() : nullptr;
}

// A number cut toward zero to the integer's width (clamped at its limits).
template <class T>
std::optional<T> ReadInteger(const Json& object, const char* key) {
    const std::optional<double> number = Engine::JsonNumber(object, key);
    if (!number)
        return std::nullopt;
    // Fractions go toward zero before the range check: 7.9 gives 7 and -7.9 gives -7. For int32_t,
    // 3000000000 gives 2147483647.
    const double cut = std::trunc(*number);
    if (cut <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    // The comparison must include equality. For int64_t the maximum is not representable as a
    // double and rounds up to 2^63, so a value equal to that bound would overflow the cast below.
    if (cut >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(cut);
}

std::optional<int64_t> ReadTicks(const Json& object, const char* key) {
    // A date arrives as a nested object holding its tick count, such as {"~dateTicks": 5}, which
    // gives 5. A bare number under the key is not accepted as a date.
    const Json* date = Engine::JsonObject(object, key);
    if (date == nullptr)
        return std::nullopt;
    return ReadInteger<int64_t>(*date, GlobalLeaderboardServiceUtils::DATETICKS_KEY);
}

// An amount of a row: a finite number, not below 0.
std::optional<double> ReadAmount(const Json& row, const char* key, std::string& warning) {
    const std::optional<double> number = Engine::JsonNumber(row, key);
    if (!number)
        return std::nullopt;
    if (!std::isfinite(*number) || *number < 0) {
        // A bad amount keeps the row with 0, while an absent one returns nothing and makes the
        // caller drop the row. Texts are appended because one row can have two bad amounts.
        warning += std::string(key) + " is no amount; ";
        return 0.0;
    }
    return *number;
}

}  // namespace

double ActiveGlobalPlayer::lifeTimeCashEarned() const {
    // The summary is looked up on each call rather than stored, so the value follows the save
    // while the board is open. Without a summary the getters fall back to 0 or the minimum date.
    const auto summary = Summary(_userData);
    return summary ? summary->progress() : 0;
}
double ActiveGlobalPlayer::cashPerSecond() const {
    const auto summary = Summary(_userData);
    return summary ? summary->cashPerSecond() : 0;
}
Engine::DateTime ActiveGlobalPlayer::updated() const {
    const auto summary = Summary(_userData);
    return summary ? summary->updatedAt() : Engine::DateTime::MinValue();
}
Engine::DateTime ActiveGlobalPlayer::eventEndDate() const {
    const auto summary = Summary(_userData);
    return summary ? summary->eventEndTime() : Engine::DateTime::MinValue();
}

std::optional<BucketData> GlobalLeaderboardServiceUtils::GetBucketData(const Json& reply,
                                                                       std::string* error) {
    // Writes the reason only on failure; on success *error keeps whatever the caller had in it.
    const auto fail = [error](const std::string& why) -> std::optional<BucketData> {
        if (error != nullptr)
            *error = why;
        return std::nullopt;
    };
    if (!reply.is_object())
        return fail("the reply is no object");
    const std::optional<int32_t> bucketId = ReadInteger<int32_t>(reply, BUCKET_ID_KEY);
    if (!bucketId)
        return fail("no bucketId");
    const Json* rows = Engine::JsonMember(reply, BUCKET_DATA_KEY);
    const std::optional<int32_t> size = ReadInteger<int32_t>(reply, BUCKET_SIZE);
    if (!size)
        return fail("no maxBucketSize");
    const std::optional<std::string> eventId = Engine::JsonString(reply, EVENT_ID_KEY);
    if (!eventId)
        return fail("no eventId");
    const std::optional<int64_t> start = ReadTicks(reply, EVENT_STARTDATE_KEY);
    if (!start)
        return fail("no eventStartDate");
    const std::optional<int64_t> end = ReadTicks(reply, EVENT_ENDDATE_KEY);
    if (!end)
        return fail("no eventEndDate");
    // Tested after the header, so a reply without rows still fails when a header key is missing.
    // The default bucket returned here does not carry the header values just read, maxBucketSize
    // included. An empty array is different: it gives a bucket with the header and no players.
    if (rows == nullptr || rows->is_null())
        return BucketData();
    if (!rows->is_array())
        return fail("bucketData is no array");

    std::vector<BucketPlayerData> players;
    for (std::size_t i = 0; i < rows->size(); ++i) {
        // The limit counts rows looked at, not players kept, so skipped rows use it up too.
        if (i >= MAX_ROWS) {
            Debug::LogWarning(
                "Error parsing leaderboardResults player. Continue parsing. the bucket holds more than " +
                std::to_string(MAX_ROWS) + " rows; the rest are not read");
            break;
        }
        const Json& row = (*rows)[i];
        std::string why;
        std::string warning;
        std::optional<int32_t> bonus;
        std::optional<std::string> name;
        std::optional<double> perSecond, lifetime;
        std::optional<int64_t> updated, bonusEnd;
        if (!row.is_object()) {
            why = "the row is no object";
        } else {
            // A null bonus is no bonus; a missing one is a bad row.
            const auto bonusValue = row.find(AD_BONUS_VALUE_KEY);
            if (bonusValue != row.end() && bonusValue->is_null())
                bonus = 0;
            else
                bonus = ReadInteger<int32_t>(row, AD_BONUS_VALUE_KEY);
            name = Engine::JsonString(row, NAME_KEY);
            perSecond = ReadAmount(row, CASH_PER_SECOND_KEY, warning);
            lifetime = ReadAmount(row, LIFETIME_CASH_KEY, warning);
            updated = ReadTicks(row, UPDATED_KEY);
            bonusEnd = ReadTicks(row, AD_BONUS_TIME_KEY);
            // The first missing field in this order is the one named in the log. Passing the whole
            // chain means that each optional holds a value, which the dereferences further down
            // rely on.
            if (!bonus)
                why = "no adBonusValue";
            else if (!name)
                why = "no name";
            else if (!perSecond)
                why = "no cashPerSecond";
            else if (!lifetime)
                why = "no lifeTimeCashEarned";
            else if (!updated)
                why = "no updatedAt";
            else if (!bonusEnd)
                why = "no adBonusEndTime";
        }
        if (!why.empty()) {
            Debug::LogWarning("Error parsing leaderboardResults player. Continue parsing. " + why);
            continue;
        }
        // Reached only for rows that are kept; amount warnings of a skipped row are dropped. A
        // cashPerSecond of -5 logs "cashPerSecond is no amount; read as 0" after the player's
        // name.
        if (!warning.empty())
            Debug::LogWarning("Error parsing leaderboardResults player. Continue parsing. " + *name + ": " +
                              warning + "read as 0");
        players.emplace_back(*name, *perSecond, *lifetime, *updated, *bonusEnd, *bonus);
    }
    BucketData bucket(*bucketId, std::move(players), *eventId, *start, *end);
    // A negative size becomes 0. The size is stored beside the rows and does not trim them, so the
    // list may be longer than it.
    bucket.MaxBucketSize = *size < 0 ? 0 : *size;
    return bucket;
}

std::optional<std::string> GlobalLeaderboardServiceUtils::GetGlobalUser(const Json& reply) {
    return Engine::JsonString(reply, USERNAME_KEY);
}

void GlobalLeaderboardServiceUtils::SwitchOffFeatures(const BackendError& error) {
    using Key = BackendError::BackendErrorTypeKey;
    const LeaderboardSources& sources = LeaderboardSources::Get();
    // Error types other than these two, BUCKET_FULL among them, change no setting.
    if (error.errorType == Key::FEATURE_DRYRUN)
        sources.SetFeature(FeatureSettings::Feature::NonFriendLeaderboardShow, false);
    else if (error.errorType == Key::FEATURE_KILLED)
        sources.SetFeature(FeatureSettings::Feature::NonFriendLeaderboardEnabled, false);
}

Engine::Routine GlobalLeaderboardPlayerProvider::RequestPlayersRoutine(DataAction onComplete,
                                                                       ErrorAction onError) {
    // shared_from_this needs the provider to be owned by a shared_ptr already, as BuildProvider
    // arranges with make_shared.
    return Attempt(std::static_pointer_cast<GlobalLeaderboardPlayerProvider>(shared_from_this()),
                   std::move(onComplete), std::move(onError), 0);
}

Engine::Routine GlobalLeaderboardPlayerProvider::Attempt(
    std::shared_ptr<GlobalLeaderboardPlayerProvider> self, DataAction onComplete, ErrorAction onError,
    int retryCount) {
    // Shared between the coroutine and the callbacks, each holding its own reference, so a reply
    // that arrives after the routine is gone still has somewhere to write.
    struct State {
        bool response = false;
        bool retry = false;
        bool saveCompleted = false;
        std::optional<LeaderboardServiceError> error;
    };
    auto state = std::make_shared<State>();
    const LeaderboardSources& sources = LeaderboardSources::Get();
    const auto summary = Summary(sources.User());
    // Decided before any waiting, and only for attempt 0, so a retry after a full bucket does not
    // save again.
    const bool forceSave = summary && !summary->hasBeenBucketed() && retryCount == 0;
    // Clears the previous result, so MaxBucketSize() reports the default bucket's value until a
    // new reply has been read.
    self->_bucketData = BucketData();

    // The board's rewards are explained before the player is placed in a bucket.
    for (;;) {
        // The user is fetched again on every pass, so one that appears or is replaced during the
        // wait is noticed. No user counts as not having seen the introduction.
        const auto user = LeaderboardSources::Get().User();
        if (user && user->hasSeenRewardedLeaderboardFTUE())
            break;
        co_yield nullptr;
    }

    if (forceSave && LeaderboardSources::Get().remoteSave) {
        Debug::Log("#Global Leaderboard# Player has not been bucketed. Forcing remote save before request. ");
        std::function<void(const std::string&)> saved = [state](const std::string& saveError) {
            Debug::Log("#Global Leaderboard# Remote save request has completed.  \n " + saveError);
            state->saveCompleted = true;
            // A failed save skips the bucket request and leaves retry false, so the routine goes
            // straight to onError with this error.
            if (!saveError.empty())
                state->error = LeaderboardServiceError(saveError);
        };
        LeaderboardSources::Get().remoteSave(saved);
    } else {
        state->saveCompleted = true;
    }
    while (!state->saveCompleted)
        co_yield nullptr;

    if (!state->error) {
        LeaderboardBackendCalls* backend = LeaderboardSources::Get().backend;
        if (backend == nullptr) {
            Debug::LogError("#Global Leaderboard# no backend to ask for the bucket");
            state->error = LeaderboardServiceError(LeaderboardServiceError::LeaderboardError::Service,
                                                   "Error fetching global leaderboards.");
        } else {
            ++self->_attempts;
            // The coroutine itself holds the provider through self; the reply callback holds it
            // weakly, so a pending request does not prolong its life once the routine has been
            // dropped.
            std::weak_ptr<GlobalLeaderboardPlayerProvider> weak = self;
            LeaderboardBackendCalls::ReplyAction onReply = [weak, state](const Engine::Json& reply) {
                const auto held = weak.lock();
                if (!held)
                    return;
                std::string why;
                std::optional<BucketData> bucket = GlobalLeaderboardServiceUtils::GetBucketData(reply, &why);
                if (!bucket) {
                    Debug::LogError("#Global Leaderboard# the bucket reply cannot be read: " + why);
                    state->error = LeaderboardServiceError(LeaderboardServiceError::LeaderboardError::Service,
                                                           "Error fetching global leaderboards.");
                    return;
                }
                held->_bucketData = std::move(*bucket);
                state->response = true;
                // Any reply whose header can be read sets the mark, which stops later forced saves
                // and the service's own forced request.
                if (const auto user = Summary(LeaderboardSources::Get().User()))
                    user->SetHasBeenBucketed(true);
            };
            LeaderboardBackendCalls::ErrorAction onFailure = [state, retryCount](const BackendError& error) {
                GlobalLeaderboardServiceUtils::SwitchOffFeatures(error);
                // With retryCount 0, 1 and 2 a full bucket leads to another attempt; at 3 it does
                // not. One request therefore makes at most four backend calls, and the fourth
                // BUCKET_FULL reaches onError.
                if (error.errorType == BackendError::BackendErrorTypeKey::BUCKET_FULL)
                    state->retry = retryCount < 3;
                state->error = LeaderboardServiceError(error, "Error fetching global leaderboards.");
            };
            backend->GetGlobalLeaderboard(onReply, onFailure);
        }
    }
    while (!state->response && !state->error)
        co_yield nullptr;

    if (state->error && state->retry) {
        co_yield Engine::WaitForSeconds{1};
        // The callbacks are copied into the nested attempt, which reports the outcome. The
        // co_return after it keeps this attempt from also reporting its own BUCKET_FULL error.
        co_yield Attempt(self, onComplete, onError, retryCount + 1);
        co_return;
    }
    // Exceptions thrown by either callback or while building the list are logged and end the
    // routine; onError is not called for them.
    try {
        if (state->error) {
            onError(*state->error);
            co_return;
        }
        const auto active = self->activePlayer();
        Debug::Log("#Global Leaderboard# active player name is: " +
                   (active ? active->name().value_or("") : ""));
        // The players share this one copy and take the event's end date from it, so resetting
        // _bucketData on a later request leaves them untouched. It is copied, not moved, because
        // _bucketData is read again below.
        auto bucket = std::make_shared<const BucketData>(self->_bucketData);
        auto players = std::make_shared<PlayerList>();
        for (const auto& row : bucket->playerData())
            players->push_back(std::make_shared<GlobalPlayer>(row, bucket));
        // Cached before onComplete runs, so the receiver already finds the new bucket there.
        self->cachedBucketData = self->_bucketData;
        onComplete(LeaderboardData{players, self->_bucketData.MaxBucketSize});
    } catch (const std::exception& exception) {
        Debug::LogError(std::string("Error completing player provider request. \n") + exception.what());
    }
}

void GlobalLeaderboardService::Awake() {
    InitLogBreadCrumb("GlobalLeaderboardService");
}

void GlobalLeaderboardService::Start() {
    InitLogBreadCrumb("GlobalLeaderboardService");
    // The handler captures a bare this, so it must not be called after the service is gone; the
    // subscription is kept as a member for that reason.
    if (const auto& subscribe = LeaderboardSources::Get().subscribeSaveCompleted)
        _saveCompleted = subscribe(
            [this](const std::string& saveError, bool remote) { OnSaveDataComplete(saveError, remote); });
}

void GlobalLeaderboardService::OnSaveDataComplete(const std::string& saveError, bool remote) {
    const LeaderboardSources& sources = LeaderboardSources::Get();
    if (_hasAttemptedForcedBucketing || !saveError.empty())
        return;
    if (!sources.Feature(FeatureSettings::Feature::NonFriendLeaderboardEnabled) || !remote)
        return;
    const auto summary = Summary(sources.User());
    if (!summary || summary->hasBeenBucketed())
        return;
    if (!sources.inEventContent || !sources.inEventContent())
        return;
    if (sources.backend == nullptr)
        return;
    // Set only once all the conditions hold, so a local save or one outside the event does not use
    // up the attempt. It is not cleared on failure, so a failed request is not repeated by later
    // saves.
    _hasAttemptedForcedBucketing = true;
    Debug::Log(
        "[GlobalLeaderboardService] Player has not been bucketed and just made a Remote save. Request bucket "
        "data. ");
    sources.backend->GetGlobalLeaderboard(
        [](const Engine::Json& reply) {
            // Only the mark: the board asks for its own bucket when it opens.
            if (!GlobalLeaderboardServiceUtils::GetBucketData(reply))
                return;
            if (const auto user = Summary(LeaderboardSources::Get().User()))
                user->SetHasBeenBucketed(true);
        },
        [](const BackendError&) {});
}

Engine::Routine GlobalLeaderboardService::RequestProviderRoutine(ProviderAction onComplete,
                                                                 ErrorAction onError) {
    // BuildProvider is static and gets a watch on the service's lifetime instead of this, so it
    // can outlast the service.
    return BuildProvider(_lifetime.Watch(), std::move(onComplete), std::move(onError));
}

Engine::Routine GlobalLeaderboardService::BuildProvider(Engine::LifetimeWatch alive,
                                                        ProviderAction onComplete, ErrorAction onError) {
    struct State {
        std::shared_ptr<ActiveGlobalPlayer> player;
        std::optional<LeaderboardServiceError> error;
    };
    auto state = std::make_shared<State>();
    LeaderboardBackendCalls* backend = LeaderboardSources::Get().backend;
    if (backend == nullptr) {
        Debug::LogError("#Global Leaderboard# no backend to ask for the player's name");
        state->error = LeaderboardServiceError(LeaderboardServiceError::LeaderboardError::Service,
                                               "Error retrieving username from backend.");
    } else {
        LeaderboardBackendCalls::ReplyAction onReply = [state](const Engine::Json& reply) {
            // The player is created even when the reply has no username; the name is then absent,
            // but the wait below still ends.
            state->player = std::make_shared<ActiveGlobalPlayer>(
                GlobalLeaderboardServiceUtils::GetGlobalUser(reply), LeaderboardSources::Get().User());
        };
        LeaderboardBackendCalls::ErrorAction onFailure = [state](const BackendError& error) {
            state->error = LeaderboardServiceError(error, "Error retrieving username from backend.");
        };
        backend->GetUsername(onReply, onFailure);
    }
    while (!state->player && !state->error)
        co_yield nullptr;
    // Checked after the last wait, right before the callbacks: if the service has gone in the
    // meantime, neither is called.
    if (!alive)
        co_return;
    if (state->error)
        onError(*state->error);
    else
        onComplete(std::make_shared<GlobalLeaderboardPlayerProvider>(state->player));
}

}  // namespace Leaderboards
