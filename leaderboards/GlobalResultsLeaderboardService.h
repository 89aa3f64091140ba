#pragma once
// The final board of an ended event: the server's frozen bucket and the
// player's own result in it ("Me"), and the registry that keeps, per event and
// account, the final bucket and the player's board name in an encrypted file
// ("leaderboardCacheRegistry.json" in the persistent data folder), so the final
// board is shown again after a restart without asking the server.
//
// Threading: main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "leaderboards/GlobalLeaderboardService.h"

namespace Moorfield::Core {
template <class T>
class EncryptedSerializedFile;
}

namespace Leaderboards {

// The player on the final board: the name the server knows them by, the
// values of their own final row (zero before one is set).
class GlobalResultPlayer : public AbstractPlayer {
public:
    explicit GlobalResultPlayer(std::shared_ptr<ActiveGlobalPlayer> activeGlobalPlayer)
        : _activeGlobalPlayer(std::move(activeGlobalPlayer)) {}

    void SetResults(BucketPlayerData row, std::shared_ptr<const BucketData> bucket) {
        _resultPlayerData = std::move(row);
        _bucketData = std::move(bucket);
    }

    std::optional<std::string> name() const override { return _activeGlobalPlayer->name(); }
    std::string displayName() const override { return ActiveGlobalPlayer::ACTIVE_PLAYER_NAME; }
    double lifeTimeCashEarned() const override { return _resultPlayerData.lifeTimeCashEarned(); }
    double cashPerSecond() const override { return _resultPlayerData.cashPerSecond(); }
    Engine::DateTime updated() const override { return _resultPlayerData.updated(); }
    Engine::DateTime adBonusEndTime() const override { return _resultPlayerData.adBonusEndTime(); }
    double adBonusValue() const override { return _resultPlayerData.adBonusValue(); }
    Engine::DateTime eventEndDate() const override {
        return _bucketData ? _bucketData->eventEndDate() : Engine::DateTime::MinValue();
    }

    const std::shared_ptr<ActiveGlobalPlayer>& activeGlobalPlayer() const { return _activeGlobalPlayer; }

private:
    std::shared_ptr<ActiveGlobalPlayer> _activeGlobalPlayer;
    BucketPlayerData _resultPlayerData;
    std::shared_ptr<const BucketData> _bucketData;
};

class LeaderboardCache {
public:
    LeaderboardCache(std::string eventId, std::string userId)
        : _eventId(std::move(eventId)), _userId(std::move(userId)) {}
    bool Equals(const std::string& eventId, const std::string& userId) const {
        return _eventId == eventId && _userId == userId;
    }
    const std::string& eventId() const { return _eventId; }
    const std::string& userId() const { return _userId; }

    BucketData bucketData;
    GlobalUserData user;

private:
    std::string _eventId;
    std::string _userId;
};

class LeaderboardCacheRegistry {
public:
    static constexpr const char* CACHE_FILENAME = "leaderboardCacheRegistry";
    // More entries than this are not read back (the oldest go first when saving).
    static constexpr std::size_t MAX_ENTRIES = 64;

    // Loads the file (an empty registry when it is missing, tampered or unreadable).
    LeaderboardCacheRegistry();
    ~LeaderboardCacheRegistry();
    LeaderboardCacheRegistry(const LeaderboardCacheRegistry&) = delete;
    LeaderboardCacheRegistry& operator=(const LeaderboardCacheRegistry&) = delete;

    LeaderboardCache& GetCache(const std::string& eventId, const std::string& userId);
    void SetCache(const std::string& eventId, const std::string& userId, const BucketData& bucket);
    void SetCache(const std::string& eventId, const std::string& userId, const GlobalUserData& user);
    // The default bucket when there is none.
    BucketData TryGetBucket(const std::string& eventId, const std::string& userId) const;
    GlobalUserData TryGetUser(const std::string& eventId, const std::string& userId) const;
    void Save();
    void Clear();

    const std::vector<LeaderboardCache>& entries() const { return _registry; }

    // The registry's JSON (the file's plain text) and back; a document that
    // is not a registry throws.
    static Engine::Json ToJson(const std::vector<LeaderboardCache>& registry);
    static std::vector<LeaderboardCache> FromJson(const Engine::Json& json);

private:
    struct Record;
    std::vector<LeaderboardCache> _registry;
    std::string _directory;
    std::unique_ptr<Moorfield::Core::EncryptedSerializedFile<Record>> _file;
};

class LatestGlobalLeaderboardPlayerProvider
    : public AbstractBucketedPlayerProvider<AbstractPlayer, LeaderboardServiceError> {
public:
    LatestGlobalLeaderboardPlayerProvider(std::shared_ptr<ActiveGlobalPlayer> player,
                                          std::shared_ptr<LeaderboardCacheRegistry> registry)
        : AbstractBucketedPlayerProvider(std::make_shared<GlobalResultPlayer>(std::move(player))),
          _registry(std::move(registry)) {}

    std::shared_ptr<GlobalResultPlayer> activeGlobalPlayer() const {
        return std::dynamic_pointer_cast<GlobalResultPlayer>(activePlayer());
    }
    int32_t fetches() const { return _fetches; }

protected:
    Engine::Routine RequestPlayersRoutine(DataAction onComplete, ErrorAction onError) override;

private:
    static Engine::Routine FetchPlayers(std::shared_ptr<LatestGlobalLeaderboardPlayerProvider> self,
                                        DataAction onComplete, ErrorAction onError);
    std::shared_ptr<LeaderboardCacheRegistry> _registry;
    int32_t _fetches = 0;
};

class GlobalResultsLeaderboardService
    : public AbstractBucketedLeaderboardService<LatestGlobalLeaderboardPlayerProvider, AbstractPlayer,
                                                LeaderboardServiceError> {
public:
    void Awake() override;

    // The registry, loaded on first use.
    LeaderboardCacheRegistry& registry();

protected:
    Engine::Routine RequestProviderRoutine(ProviderAction onComplete, ErrorAction onError) override;

private:
    static Engine::Routine BuildProvider(Engine::LifetimeWatch alive,
                                         std::shared_ptr<LeaderboardCacheRegistry> registry,
                                         ProviderAction onComplete, ErrorAction onError);
    std::shared_ptr<LeaderboardCacheRegistry> _registry;
};

// The keys of the registry: the saved event summary's event id and the account uid.
std::string CurrentSummaryEventId();
std::string CurrentAccountUid();

}  // namespace Leaderboards
