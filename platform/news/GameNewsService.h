#pragma once
// GameNewsService: the in-game news of our server (the NewsService port the
// news dialog reads). It downloads the list once after start and again after
// each return from the background, remembers what the player has seen (a
// high-water mark of ids in the player's save), and shows an unseen "forced"
// item by itself among the start-up pop-ups once the player has reached the
// configured season of the main game.
//
// Concurrent downloads share one request: the callbacks gathered while it
// runs are each called once. A reply that does not parse (NewsReply) leaves
// the cache as it was and calls the error callbacks; the forced-news sequence
// ends either way.
//
// What it reads of the game comes through Hooks, filled by the boot
// (boot/PlatformStartUp); without a fetch hook every download fails at once.
//
// Threading: main thread; the download's answer arrives on it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceBase.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Wiring.h"
#include "platform/ports/NewsService.h"
#include "platform/records/NewsReply.h"

class GameNewsService final : public ServiceBase, public NewsService {
public:
    enum class OpenNewsSource { forced = 0, manual = 1 };
    static const char* OpenNewsSourceName(OpenNewsSource source);

    static constexpr const char* TELVAR_EVENT_OPEN_NEWS = "openNews";
    static constexpr const char* kTag = "[NewsService] ";

    struct Hooks {
        // Calls our server's news route: exactly one of the two runs later.
        std::function<void(std::function<void(const Engine::Json& reply)> onReply,
                           std::function<void(const std::string& error)> onError)>
            fetch;
        std::function<bool(int32_t id)> hasSeenNews;
        std::function<void(int32_t id)> markNewsAsSeen;
        // The player's season of the main game, from 1; and the season forced news start at.
        std::function<int32_t()> permanentSeasonNumber;
        std::function<int32_t()> newsForceViewMinimumSeason;
        std::function<bool()> safeToShowDialogOnMap;
        // Opens "NewsDialog" at the item (none: the first); onClose runs when it
        // closes, or at once when it cannot open.
        std::function<void(std::optional<NewsData> item, std::function<void()> onClose)> openDialog;
        // The analytics action event (action, source).
        std::function<void(const std::string& action, const std::string& source)> sendAction;
        // Subscribes to the game's pause and resume (true: paused).
        std::function<Engine::Subscription(std::function<void(bool paused)>)> subscribePause;
    };
    static Hooks& hooks() { return Engine::Wired<Hooks>("platform"); }

    GameNewsService();
    ~GameNewsService() override;

    void Initialize() override;
    void OnDestroy() override;

    // --- NewsService ---
    void GetNews(std::function<void()> onComplete, std::function<void()> onError) override;
    bool hasNews() const override { return _news && !_news->empty(); }
    const std::vector<NewsData>& news() const override;
    void MarkNewsAsSeen(const NewsData& item) override;

    // Downloads the news when none are cached, then shows a forced item if one
    // is due; onComplete runs once either way (the dialog's close, or at once).
    void GetNewsAndShowForced(std::function<void()> onComplete);
    void TryShowForcedNews(std::function<void()> onComplete);
    void ShowNewsDialog(OpenNewsSource source, std::function<void()> onClose, std::optional<NewsData> item);
    void ClearCache();
    bool hasUnseenNews() const;
    bool downloaded() const { return _news.has_value(); }
    int32_t latestNewsId() const { return _latestNewsId; }

    Engine::Event<> onNewsUpdated;

private:
    struct ForcedRequest {
        Engine::RoutineHandle showRoutine;
        std::function<void()> onComplete;
        std::optional<NewsData> newsData;
        bool running = false;
    };

    void DownloadNews(std::function<void()> onComplete, std::function<void()> onError);
    void OnReply(const Engine::Json& reply);
    void OnError(const std::string& error);
    void StartForcedRequest(std::function<void()> onComplete);
    void CompleteForcedRequest();
    Engine::Routine ShowForcedWhenSafe();
    bool HasSeen(int32_t id) const;

    std::optional<std::vector<NewsData>> _news;
    int32_t _latestNewsId = NewsReply::DEFAULT_LATEST_SEEN_NEWS_ID;
    bool _waitingOnServerResponse = false;
    std::vector<std::function<void()>> _downloadNewsComplete;
    std::vector<std::function<void()>> _downloadNewsError;
    ForcedRequest _forced;
    Engine::Subscription _pause;
    Engine::Lifetime _lifetime;
};
