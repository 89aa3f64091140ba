#pragma once
// The time-limited event's global board: the players of the player's server
// bucket (a squad) and the player themself, read live from the saved event
// summary.
//
// Before it asks for the bucket the provider makes sure the server knows the
// player's save (a player never bucketed makes a remote save first) and that
// the player has seen the rewarded leaderboard's introduction; a full bucket is
// asked for again up to three times, a second apart. The service also asks for
// the bucket once per run after the first remote save during an event, so a
// player who never opens the board is bucketed all the same.
//
// Threading: main thread.

#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/Json.h"
#include "leaderboards/LeaderboardFramework.h"

class UserData;

namespace Leaderboards {

class GlobalPlayer : public AbstractPlayer {
public:
    GlobalPlayer(BucketPlayerData row, std::shared_ptr<const BucketData> bucket)
        : _bucketPlayerEntity(std::move(row)), _bucketData(std::move(bucket)) {}

    std::optional<std::string> name() const override { return _bucketPlayerEntity.name(); }
    std::string displayName() const override { return _bucketPlayerEntity.name(); }
    double lifeTimeCashEarned() const override { return _bucketPlayerEntity.lifeTimeCashEarned(); }
    double cashPerSecond() const override { return _bucketPlayerEntity.cashPerSecond(); }
    Engine::DateTime updated() const override { return _bucketPlayerEntity.updated(); }
    Engine::DateTime adBonusEndTime() const override { return _bucketPlayerEntity.adBonusEndTime(); }
    double adBonusValue() const override { return _bucketPlayerEntity.adBonusValue(); }
    Engine::DateTime eventEndDate() const override { return _bucketData->eventEndDate(); }

private:
    BucketPlayerData _bucketPlayerEntity;
    std::shared_ptr<const BucketData> _bucketData;
};

// The player on the live board: "Me", with the saved event progress.
class ActiveGlobalPlayer : public AbstractPlayer {
public:
    static constexpr const char* ACTIVE_PLAYER_NAME = "Me";

    ActiveGlobalPlayer(std::optional<std::string> username, std::shared_ptr<UserData> userData)
        : _globalUserData(std::move(username)), _userData(std::move(userData)) {}

    std::optional<std::string> name() const override { return _globalUserData.username(); }
    std::string displayName() const override { return ACTIVE_PLAYER_NAME; }
    double lifeTimeCashEarned() const override;
    double cashPerSecond() const override;
    Engine::DateTime updated() const override;
    // Now: the player's own span since the last report is never extrapolated.
    Engine::DateTime adBonusEndTime() const override { return LeaderboardSources::Get().DeviceUtcNow(); }
    double adBonusValue() const override { return 0; }
    Engine::DateTime eventEndDate() const override;

    const std::shared_ptr<UserData>& userData() const { return _userData; }

private:
    GlobalUserData _globalUserData;
    std::shared_ptr<UserData> _userData;
};

class GlobalLeaderboardServiceUtils {
public:
    static constexpr const char* BUCKET_ID_KEY = "bucketId";
    static constexpr const char* BUCKET_DATA_KEY = "bucketData";
    static constexpr const char* BUCKET_SIZE = "maxBucketSize";
    static constexpr const char* EVENT_ID_KEY = "eventId";
    static constexpr const char* EVENT_STARTDATE_KEY = "eventStartDate";
    static constexpr const char* EVENT_ENDDATE_KEY = "eventEndDate";
    static constexpr const char* DATETICKS_KEY = "~dateTicks";
    static constexpr const char* NAME_KEY = "name";
    static constexpr const char* CASH_PER_SECOND_KEY = "cashPerSecond";
    static constexpr const char* LIFETIME_CASH_KEY = "lifeTimeCashEarned";
    static constexpr const char* UPDATED_KEY = "updatedAt";
    static constexpr const char* AD_BONUS_TIME_KEY = "adBonusEndTime";
    static constexpr const char* AD_BONUS_VALUE_KEY = "adBonusValue";
    static constexpr const char* USERNAME_KEY = "username";
    // More rows than any bucket holds are not read.
    static constexpr std::size_t MAX_ROWS = 10000;

    // The bucket of a reply; absent when a header key is missing or of the
    // wrong kind (the reason in *error). A reply without rows gives the
    // default bucket. A bad row is skipped with a warning; amounts that are no
    // finite non-negative number are read as 0 with a warning.
    static std::optional<BucketData> GetBucketData(const Engine::Json& reply, std::string* error = nullptr);
    // "username" when the reply has it (it must be a text).
    static std::optional<std::string> GetGlobalUser(const Engine::Json& reply);
    // What a failed board request says of the feature: FEATURE_DRYRUN hides the
    // non-friends board, FEATURE_KILLED switches it off.
    static void SwitchOffFeatures(const BackendError& error);
};

class GlobalLeaderboardPlayerProvider
    : public AbstractBucketedPlayerProvider<AbstractPlayer, LeaderboardServiceError> {
public:
    explicit GlobalLeaderboardPlayerProvider(std::shared_ptr<ActiveGlobalPlayer> player)
        : AbstractBucketedPlayerProvider(std::move(player)) {}

    std::shared_ptr<ActiveGlobalPlayer> activeGlobalPlayer() const {
        return std::dynamic_pointer_cast<ActiveGlobalPlayer>(activePlayer());
    }
    int32_t MaxBucketSize() const { return _bucketData.MaxBucketSize; }
    int32_t attempts() const { return _attempts; }

protected:
    Engine::Routine RequestPlayersRoutine(DataAction onComplete, ErrorAction onError) override;

private:
    static Engine::Routine Attempt(std::shared_ptr<GlobalLeaderboardPlayerProvider> self,
                                   DataAction onComplete, ErrorAction onError, int retryCount);
    BucketData _bucketData;
    int32_t _attempts = 0;
};

class GlobalLeaderboardService
    : public AbstractBucketedLeaderboardService<GlobalLeaderboardPlayerProvider, AbstractPlayer,
                                                LeaderboardServiceError> {
public:
    void Awake() override;
    void Start() override;

    // After a save the user service asked for: asks for the bucket once per run
    // when a remote save during the event leaves the player unbucketed.
    void OnSaveDataComplete(const std::string& saveError, bool remote);

protected:
    Engine::Routine RequestProviderRoutine(ProviderAction onComplete, ErrorAction onError) override;

private:
    static Engine::Routine BuildProvider(Engine::LifetimeWatch alive, ProviderAction onComplete,
                                         ErrorAction onError);
    bool _hasAttemptedForcedBucketing = false;
    Engine::Subscription _saveCompleted;
};

}  // namespace Leaderboards
