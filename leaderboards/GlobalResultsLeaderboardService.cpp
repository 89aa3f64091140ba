/*
 * Puts together the final board of an ended event in two stages. BuildProvider settles the
 * player's board name and hands out a provider, whose FetchPlayers then settles the bucket and
 * turns its rows into players. Both stages look first in one shared registry, keyed by event id
 * and account uid, and ask the backend when the registry has no answer. Each is a coroutine that
 * yields until a callback fills a heap-held state object. Accepted answers go through SetCache,
 * which rewrites the registry's file. Reading that file back is all or nothing: one refused field
 * empties the loaded registry.
 */
#include "leaderboards/GlobalResultsLeaderboardService.h"

#include <exception>
#include <stdexcept>

#include "core/Debug.h"
#include "core/files/EncryptedSerializedFile.h"
#include "engine/Files.h"
#include "player/records/EventSummaryState.h"
#include "player/records/UserData.h"

using Moorfield::Core::Debug;

namespace Leaderboards {

// The file's record: the registry's JSON as it stands.
struct LeaderboardCacheRegistry::Record {
    // The default already holds an empty _registry array, so a record made by the Load factory
    // passes FromJson, which throws when that key is absent.
    Engine::Json document = Engine::Json{{"_registry", Engine::Json::array()}};
    // The pair hands the document through unchecked; FromJson does the checking, so its refusals
    // carry the registry's own messages.
    friend void to_json(Engine::Json& json, const Record& record) { json = record.document; }
    friend void from_json(const Engine::Json& json, Record& record) { record.document = json; }
};

namespace {

using Engine::Json;

// BucketFromJson demands all of these keys in every row and throws when one is absent, so the two
// functions must change together.
Json RowToJson(const BucketPlayerData& row) {
    Json json = Json::object();
    json["_name"] = row.name();
    json["_cashPerSecond"] = Engine::JsonFromDouble(row.cashPerSecond());
    json["_lifeTimeCashEarned"] = Engine::JsonFromDouble(row.lifeTimeCashEarned());
    // Times are kept as whole ticks, which the reader holds to the DateTime range before it builds
    // a row.
    json["_updated"] = row.updatedTicks();
    json["_adBonusEndTime"] = row.adBonusEndTimeTicks();
    json["_adBonusValue"] = row.adBonusValue();
    return json;
}

// An entry that so far holds just a name still gets its default bucket written, so the output has
// to stay readable for BucketFromJson in that state too.
Json BucketToJson(const BucketData& bucket) {
    Json json = Json::object();
    json["_bucketId"] = bucket.bucketId();
    Json rows = Json::array();
    for (const auto& row : bucket.playerData())
        rows.push_back(RowToJson(row));
    json["_playerData"] = std::move(rows);
    json["_eventId"] = bucket.eventId();
    json["_eventStartDate"] = bucket.eventStartDateTicks();
    json["_eventEndDate"] = bucket.eventEndDateTicks();
    // Kept so a restart ranks into the same tiers as the run that fetched the bucket.
    json["_maxBucketSize"] = bucket.MaxBucketSize;
    return json;
}

// Being [[noreturn]], it lets the readers below dereference an optional right after the check. In
// the constructor's load the throw ends in the catch block, which drops every entry and not just
// the bad one.
[[noreturn]] void Refuse(const std::string& why) {
    throw std::runtime_error("the registry " + why);
}

// A value that JsonString cannot give as text is refused, but empty text passes.
std::string Text(const Json& object, const char* key) {
    const std::optional<std::string> text = Engine::JsonString(object, key);
    if (!text)
        Refuse(std::string("has no text ") + key);
    return *text;
}
// Both bounds are inclusive. They are tested on the 64-bit value, so callers that narrow to
// int32_t afterwards cannot lose digits: with a high of INT32_MAX, 2147483648 is refused instead
// of wrapping to a negative number.
int64_t Natural(const Json& object, const char* key, int64_t low, int64_t high) {
    const std::optional<int64_t> value = Engine::JsonNatural(object, key);
    if (!value || *value < low || *value > high)
        Refuse(std::string("has no whole number ") + key + " in range");
    return *value;
}
// Refuses negative, infinite and NaN values; zero passes. This keeps unordered values such as NaN
// out of anything that later compares players by cash.
double Amount(const Json& object, const char* key) {
    const std::optional<double> value = Engine::JsonNumber(object, key);
    if (!value || !std::isfinite(*value) || *value < 0)
        Refuse(std::string("has no amount ") + key);
    return *value;
}

// Strict about rows and numbers, lenient about two things: a bucket without a row list loads with
// no players, and one without an event id loads with an empty id.
BucketData BucketFromJson(const Json& json) {
    if (!json.is_object())
        Refuse("holds a bucket that is no object");
    const Json* rows = Engine::JsonArray(json, "_playerData");
    std::vector<BucketPlayerData> players;
    if (rows != nullptr) {
        // Checked before the loop, so an oversized list is refused before any of its rows is
        // built.
        if (rows->size() > GlobalLeaderboardServiceUtils::MAX_ROWS)
            Refuse("holds a bucket of too many rows");
        for (const Json& row : *rows) {
            if (!row.is_object())
                Refuse("holds a row that is no object");
            // The arguments are positional, and neighbours share a type (two amounts, then two
            // tick counts), so swapping a pair would still compile and quietly exchange the
            // values.
            players.emplace_back(
                Text(row, "_name"), Amount(row, "_cashPerSecond"), Amount(row, "_lifeTimeCashEarned"),
                Natural(row, "_updated", Engine::DateTime::MinTicks, Engine::DateTime::MaxTicks),
                Natural(row, "_adBonusEndTime", Engine::DateTime::MinTicks, Engine::DateTime::MaxTicks),
                static_cast<int32_t>(Natural(row, "_adBonusValue", INT32_MIN, INT32_MAX)));
        }
    }
    // An absent id becomes empty text, which FetchPlayers takes as "no bucket kept" and answers by
    // asking the backend again.
    const std::optional<std::string> eventId = Engine::JsonString(json, "_eventId");
    BucketData bucket(
        static_cast<int32_t>(Natural(json, "_bucketId", INT32_MIN, INT32_MAX)), std::move(players),
        eventId.value_or(""),
        Natural(json, "_eventStartDate", Engine::DateTime::MinTicks, Engine::DateTime::MaxTicks),
        Natural(json, "_eventEndDate", Engine::DateTime::MinTicks, Engine::DateTime::MaxTicks));
    // A registry written before the size was kept reads as size 0 (the entries' count then stands in).
    if (Engine::JsonMember(json, "_maxBucketSize") != nullptr)
        bucket.MaxBucketSize = static_cast<int32_t>(Natural(json, "_maxBucketSize", 0, INT32_MAX));
    return bucket;
}

}  // namespace

// Entries are written in vector order and read back in the same order. Save relies on this: the
// front of the vector is still the oldest entry after a restart.
Json LeaderboardCacheRegistry::ToJson(const std::vector<LeaderboardCache>& registry) {
    Json entries = Json::array();
    for (const auto& cache : registry) {
        Json entry = Json::object();
        entry["_eventId"] = cache.eventId();
        entry["_userId"] = cache.userId();
        entry["bucketData"] = BucketToJson(cache.bucketData);
        Json user = Json::object();
        // An unknown name is written as null so that it stays distinct from an empty one;
        // BuildProvider asks the backend again in both cases.
        if (cache.user.username())
            user["_username"] = *cache.user.username();
        else
            user["_username"] = nullptr;
        entry["user"] = std::move(user);
        entries.push_back(std::move(entry));
    }
    Json json = Json::object();
    json["_registry"] = std::move(entries);
    return json;
}

// Builds into a local vector and throws at the first bad entry, so the caller gets the full list
// or nothing. Repeated keys are not refused; the lookups then use the first match.
std::vector<LeaderboardCache> LeaderboardCacheRegistry::FromJson(const Json& json) {
    std::vector<LeaderboardCache> registry;
    const Json* entries = json.is_object() ? Engine::JsonArray(json, "_registry") : nullptr;
    if (entries == nullptr)
        Refuse("has no _registry");
    // The same limit Save trims to: 64 entries load, while 65 refuse the whole document. Lowering
    // MAX_ENTRIES would therefore refuse files already written with more.
    if (entries->size() > MAX_ENTRIES)
        Refuse("holds too many entries");
    for (const Json& entry : *entries) {
        if (!entry.is_object())
            Refuse("holds an entry that is no object");
        LeaderboardCache cache(Text(entry, "_eventId"), Text(entry, "_userId"));
        // An absent or null bucket leaves the default one in place, but a value of another kind
        // reaches BucketFromJson and is refused there.
        if (const Json* bucket = Engine::JsonMember(entry, "bucketData");
            bucket != nullptr && !bucket->is_null())
            cache.bucketData = BucketFromJson(*bucket);
        if (const Json* user = Engine::JsonObject(entry, "user"))
            cache.user = GlobalUserData(Engine::JsonString(*user, "_username"));
        registry.push_back(std::move(cache));
    }
    return registry;
}

// Failures are logged and leave an empty registry that still works in memory. What happens next
// depends on where it failed: before _file is made, Save writes nothing; after that, _file stays
// set and the next Save replaces the file that could not be read.
LeaderboardCacheRegistry::LeaderboardCacheRegistry() {
    const LeaderboardSources& sources = LeaderboardSources::Get();
    try {
        // Each source is tested before it is called, so an unset one ends in the error below.
        const std::string passphrase = sources.playerId ? sources.playerId() : "";
        const std::string secret = sources.fileSecret ? sources.fileSecret() : "";
        if (passphrase.empty() || secret.empty() || !sources.dataFolder)
            throw std::runtime_error("no player id, file secret or data folder for the cache file");
        // Kept as a member because Save builds the path of the readable copy from it.
        _directory = sources.dataFolder() + "/";
        _file = std::make_unique<Moorfield::Core::EncryptedSerializedFile<Record>>(_directory, CACHE_FILENAME,
                                                                                   passphrase, secret);
        // The factory supplies the default record. A null result is accepted as well and leaves
        // the registry empty.
        const std::shared_ptr<Record> record = _file->Load([] { return std::make_shared<Record>(); });
        if (record)
            _registry = FromJson(record->document);
    } catch (const std::exception& exception) {
        Debug::LogError(std::string("There was an error loading leaderboardResults cache data: \n ") +
                        exception.what());
        _registry.clear();
    }
}

// Defined here because the header only declares Record and EncryptedSerializedFile, and the
// unique_ptr needs the complete type to delete its object.
LeaderboardCacheRegistry::~LeaderboardCacheRegistry() = default;

// Finds the entry or adds an empty one, without saving. The reference points into the vector, so
// it must not be held across another GetCache that adds an entry, or across a Save or Clear.
LeaderboardCache& LeaderboardCacheRegistry::GetCache(const std::string& eventId, const std::string& userId) {
    for (auto& cache : _registry)
        if (cache.Equals(eventId, userId))
            return cache;
    // New entries go to the back, and updating an old one does not move it. Save therefore drops
    // entries by when they were added, not by when they were last used.
    _registry.emplace_back(eventId, userId);
    return _registry.back();
}

// Replaces the bucket alone and keeps the name in the same entry, since the two arrive from
// separate requests. The assignment must come before Save, which writes the registry as it then
// stands and may erase entries.
void LeaderboardCacheRegistry::SetCache(const std::string& eventId, const std::string& userId,
                                        const BucketData& bucket) {
    GetCache(eventId, userId).bucketData = bucket;
    Save();
}

void LeaderboardCacheRegistry::SetCache(const std::string& eventId, const std::string& userId,
                                        const GlobalUserData& user) {
    GetCache(eventId, userId).user = user;
    Save();
}

// Returns a copy and, unlike GetCache, adds nothing on a miss. An entry that holds only a name
// also gives its default bucket, so callers look at the bucket's event id to tell whether one was
// kept.
BucketData LeaderboardCacheRegistry::TryGetBucket(const std::string& eventId,
                                                  const std::string& userId) const {
    for (const auto& cache : _registry)
        if (cache.Equals(eventId, userId))
            return cache.bucketData;
    return BucketData();
}

// An entry that holds only a bucket gives a user without a name, just as a miss does.
GlobalUserData LeaderboardCacheRegistry::TryGetUser(const std::string& eventId,
                                                    const std::string& userId) const {
    for (const auto& cache : _registry)
        if (cache.Equals(eventId, userId))
            return cache.user;
    return GlobalUserData();
}

// Trimming comes before the file check, so the limit also holds for a registry that lives in
// memory only. With 65 entries the front one goes and the entry just added, at the back, stays.
void LeaderboardCacheRegistry::Save() {
    // The oldest entries go first once the registry outgrows what is read back.
    while (_registry.size() > MAX_ENTRIES)
        _registry.erase(_registry.begin());
    if (!_file)
        return;
    Record record;
    record.document = ToJson(_registry);
    _file->Save(record, false);
    // Written after the encrypted file, and its failure is only logged, because nothing here reads
    // this copy back.
    if (!LeaderboardSources::Get().isProduction) {
        try {
            Engine::Files::WriteAtomic(_directory + CACHE_FILENAME + "-debug-decrypted.json",
                                       Engine::WriteJson(record.document, Engine::JsonStyle::Indented));
        } catch (const std::exception& exception) {
            Debug::LogError(std::string("#Leaderboards# the readable copy of the cache was not written: ") +
                            exception.what());
        }
    }
}

// Writes an empty registry over the file instead of deleting it, so the next start loads zero
// entries.
void LeaderboardCacheRegistry::Clear() {
    _registry.clear();
    Save();
}

// Gives empty text when there is no user or no summary, which spares callers the null checks.
std::string CurrentSummaryEventId() {
    const auto user = LeaderboardSources::Get().User();
    const auto summary = user ? user->eventSummaryState() : nullptr;
    return summary ? summary->eventID() : std::string();
}

// Gives empty text when no account source is set.
std::string CurrentAccountUid() {
    const LeaderboardSources& sources = LeaderboardSources::Get();
    return sources.accountUid ? sources.accountUid() : std::string();
}

// Hands the coroutine a shared pointer to this provider, since a suspended routine that held only
// a raw this could outlive it. The provider must therefore be owned by a shared_ptr, or
// shared_from_this throws.
Engine::Routine LatestGlobalLeaderboardPlayerProvider::RequestPlayersRoutine(DataAction onComplete,
                                                                             ErrorAction onError) {
    return FetchPlayers(std::static_pointer_cast<LatestGlobalLeaderboardPlayerProvider>(shared_from_this()),
                        std::move(onComplete), std::move(onError));
}

// Settles the bucket from the registry or the backend, then ends in either onError or onComplete.
// It is static so that every use of the provider goes through self, which the coroutine frame
// keeps alive across yields.
Engine::Routine LatestGlobalLeaderboardPlayerProvider::FetchPlayers(
    std::shared_ptr<LatestGlobalLeaderboardPlayerProvider> self, DataAction onComplete, ErrorAction onError) {
    // Filling either field ends the wait. The callbacks share ownership of the state, so one that
    // arrives after the routine was dropped still writes to live memory.
    struct State {
        std::optional<BucketData> bucket;
        std::optional<LeaderboardServiceError> error;
    };
    auto state = std::make_shared<State>();
    // Both ids are read once, before the request. The reply is compared with and stored under
    // these copies, even if the current event or account changes while the routine waits.
    const std::string eventId = CurrentSummaryEventId();
    const std::string userId = CurrentAccountUid();
    BucketData cached = self->_registry->TryGetBucket(eventId, userId);
    // An empty event id stands for "nothing kept", whether the entry is absent or holds just a
    // name.
    if (cached.eventId().empty()) {
        LeaderboardBackendCalls* backend = LeaderboardSources::Get().backend;
        if (backend == nullptr) {
            Debug::LogError("#Leaderboards# no backend to ask for the final results");
            // Recorded instead of reported on the spot, so this case leaves through the same
            // guarded error path as a backend failure; the wait loop is then skipped.
            state->error =
                LeaderboardServiceError(LeaderboardServiceError::LeaderboardError::Service,
                                        "Error when getting leaderboardResults data from backend.");
        } else {
            // Counts only requests that go to the backend; a board served from the registry leaves
            // it unchanged.
            ++self->_fetches;
            // The callback captures the registry, not self, so a late reply can still be kept
            // without holding on to the provider.
            std::shared_ptr<LeaderboardCacheRegistry> registry = self->_registry;
            LeaderboardBackendCalls::ReplyAction onReply = [state, registry, eventId,
                                                            userId](const Engine::Json& reply) {
                std::string why;
                std::optional<BucketData> bucket = GlobalLeaderboardServiceUtils::GetBucketData(reply, &why);
                if (!bucket)
                    Debug::LogError("#Leaderboards# the final results cannot be read: " + why);
                // A bucket for another event is neither shown nor kept: asked for event A and
                // answered with B, this reports an error, and the next request asks again. An
                // unreadable reply takes the same branch.
                if (bucket && bucket->eventId() == eventId) {
                    // Must precede the next line, which moves the bucket out.
                    registry->SetCache(eventId, userId, *bucket);
                    state->bucket = std::move(bucket);
                } else {
                    state->error = LeaderboardServiceError(LeaderboardServiceError::LeaderboardError::Service,
                                                           "Results do not match users current event.");
                }
            };
            LeaderboardBackendCalls::ErrorAction onFailure = [state](const BackendError& error) {
                GlobalLeaderboardServiceUtils::SwitchOffFeatures(error);
                state->error = LeaderboardServiceError(
                    error, "Error when getting leaderboardResults data from backend.");
            };
            backend->GetEndOfEventLeaderboard(eventId, onReply, onFailure);
        }
    } else {
        state->bucket = std::move(cached);
    }
    // Hands control back at each step until a callback has filled the state. If the backend
    // answered within the call above, the loop does not yield at all.
    while (!state->bucket && !state->error)
        co_yield nullptr;

    if (state->error) {
        try {
            onError(*state->error);
        } catch (const std::exception& exception) {
            Debug::LogError(std::string("#Leaderboards# Error when requesting players. \n") +
                            exception.what());
        }
        co_return;
    }
    // One shared copy serves every player made below, so the rows' bucket lives as long as any
    // player that holds it.
    auto bucket = std::make_shared<const BucketData>(*state->bucket);
    const auto result = self->activeGlobalPlayer();
    auto players = std::make_shared<PlayerList>();
    for (const auto& row : bucket->playerData()) {
        // The player's own row is found by board name and fills the existing result object instead
        // of becoming another opponent. With rows A, B, C and the player named B, the list becomes
        // A, C, then the player. If two rows bear the name, the later one's values stay. Without a
        // name no row matches.
        if (result && result->name() && row.name() == *result->name())
            result->SetResults(row, bucket);
        else
            players->push_back(std::make_shared<GlobalPlayer>(row, bucket));
    }
    // Added last whatever the score, and also when no row matched, so the position in this list
    // does not tell the rank.
    if (result)
        players->push_back(result);
    // Set before onComplete runs, so code called from there already sees this bucket.
    self->cachedBucketData = *bucket;
    try {
        onComplete(LeaderboardData{players, bucket->MaxBucketSize});
    } catch (const std::exception& exception) {
        Debug::LogError(std::string("#Leaderboards# Error when completing players request. \n") +
                        exception.what());
    }
}

void GlobalResultsLeaderboardService::Awake() {
    InitLogBreadCrumb("GlobalResultsLeaderboardService");
}

// Makes the registry on the first call and keeps it. Its constructor reads the player id, file
// secret and data folder once, so these must be in place before anything calls this; otherwise the
// registry stays without a file for as long as the service keeps it.
LeaderboardCacheRegistry& GlobalResultsLeaderboardService::registry() {
    if (!_registry)
        _registry = std::make_shared<LeaderboardCacheRegistry>();
    return *_registry;
}

Engine::Routine GlobalResultsLeaderboardService::RequestProviderRoutine(ProviderAction onComplete,
                                                                        ErrorAction onError) {
    // Called for its effect: it makes sure _registry is set before the next line copies the
    // pointer into the coroutine.
    registry();
    return BuildProvider(_lifetime.Watch(), _registry, std::move(onComplete), std::move(onError));
}

// Works on copies and a lifetime watch instead of this, because the service may be destroyed while
// the routine is suspended.
Engine::Routine GlobalResultsLeaderboardService::BuildProvider(
    Engine::LifetimeWatch alive, std::shared_ptr<LeaderboardCacheRegistry> registry,
    ProviderAction onComplete, ErrorAction onError) {
    struct State {
        std::shared_ptr<ActiveGlobalPlayer> player;
        std::optional<LeaderboardServiceError> error;
    };
    auto state = std::make_shared<State>();
    const std::string eventId = CurrentSummaryEventId();
    const std::string userId = CurrentAccountUid();
    const GlobalUserData cached = registry->TryGetUser(eventId, userId);
    // An empty name counts as unknown, the same as an absent one, and is asked for again.
    if (!cached.username() || cached.username()->empty()) {
        LeaderboardBackendCalls* backend = LeaderboardSources::Get().backend;
        if (backend == nullptr) {
            Debug::LogError("#Leaderboards# no backend to ask for the player's name");
            state->error = LeaderboardServiceError(LeaderboardServiceError::LeaderboardError::Service,
                                                   "Error retrieving username from backend.");
        } else {
            LeaderboardBackendCalls::ReplyAction onReply = [state, registry, eventId,
                                                            userId](const Engine::Json& reply) {
                // A reply without a readable name still makes a player, which ends the wait. The
                // absent name is what gets stored, so a later run asks again, and FetchPlayers
                // matches no row to this player. The player is set before SetCache writes the
                // file, so the wait does not depend on that write.
                const std::optional<std::string> name = GlobalLeaderboardServiceUtils::GetGlobalUser(reply);
                state->player = std::make_shared<ActiveGlobalPlayer>(name, LeaderboardSources::Get().User());
                registry->SetCache(eventId, userId, GlobalUserData(name));
            };
            LeaderboardBackendCalls::ErrorAction onFailure = [state](const BackendError& error) {
                state->error = LeaderboardServiceError(error, "Error retrieving username from backend.");
            };
            backend->GetUsername(onReply, onFailure);
        }
    } else {
        state->player =
            std::make_shared<ActiveGlobalPlayer>(cached.username(), LeaderboardSources::Get().User());
    }
    while (!state->player && !state->error)
        co_yield nullptr;
    // Checked after the last yield and before either callback: once the service is gone, neither
    // is called.
    if (!alive)
        co_return;
    // The provider gets the same registry, so the bucket it fetches joins the name under one entry
    // if the event and account are unchanged.
    if (state->error)
        onError(*state->error);
    else
        onComplete(std::make_shared<LatestGlobalLeaderboardPlayerProvider>(state->player, registry));
}

}  // namespace Leaderboards
