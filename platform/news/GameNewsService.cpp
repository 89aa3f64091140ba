/*
 * Keeps the downloaded news list and lets callers that ask during a fetch share that fetch. A
 * reply that parses replaces the list and the latest id together, runs the gathered callbacks and
 * then raises onNewsUpdated. The forced path goes from GetNewsAndShowForced through
 * StartForcedRequest and ShowForcedWhenSafe to CompleteForcedRequest, which frees the one request
 * slot. Callbacks handed to the fetch or the dialog check a lifetime watch before they touch the
 * service.
 */
#include "platform/news/GameNewsService.h"

#include <utility>

#include "engine/Lifetime.h"
#include "engine/Log.h"

namespace {

// Lets news() return a reference even when nothing is cached.
const std::vector<NewsData> kNoNews;

void NewsWarn(const std::string& text) {
    Engine::Log(Engine::LogType::Warning, GameNewsService::kTag + text);
}

}  // namespace

const char* GameNewsService::OpenNewsSourceName(OpenNewsSource source) {
    return source == OpenNewsSource::forced ? "forced" : "manual";
}

GameNewsService::GameNewsService() {
    NewsService::SetInstance(this);
}

GameNewsService::~GameNewsService() {
    // Removes this service only if it is still the installed one, so a successor stays in place
    // and a repeat after OnDestroy does nothing.
    NewsService::Uninstall(this);
}

void GameNewsService::Initialize() {
    if (_isInitialized)
        return;
    InitLogBreadCrumb("NewsService");
    // The callback holds a bare this, so the subscription must not outlive the service; OnDestroy
    // drops it.
    if (hooks().subscribePause)
        _pause = hooks().subscribePause([this](bool paused) {
            if (paused)
                return;
            // Back from the background: the list may have changed meanwhile.
            ClearCache();
            GetNewsAndShowForced(nullptr);
        });
    ServiceBase::Initialize();
}

void GameNewsService::OnDestroy() {
    _pause = {};
    NewsService::Uninstall(this);
}

// The reference into the cache holds only until ClearCache or the next parsed reply.
const std::vector<NewsData>& GameNewsService::news() const {
    return _news ? *_news : kNoNews;
}

// Without the hook every item counts as unseen.
bool GameNewsService::HasSeen(int32_t id) const {
    return hooks().hasSeenNews && hooks().hasSeenNews(id);
}

void GameNewsService::MarkNewsAsSeen(const NewsData& item) {
    if (hooks().markNewsAsSeen)
        hooks().markNewsAsSeen(item.id);
}

bool GameNewsService::hasUnseenNews() const {
    if (!hasNews())
        return false;
    return !HasSeen(_latestNewsId);
}

// Leaves a running download alone; its reply fills the cache again.
void GameNewsService::ClearCache() {
    _news.reset();
    _latestNewsId = NewsReply::DEFAULT_LATEST_SEEN_NEWS_ID;
}

void GameNewsService::GetNews(std::function<void()> onComplete, std::function<void()> onError) {
    // An empty list that was downloaded also counts as cached, so it is not fetched again.
    if (_news) {
        if (onComplete)
            onComplete();
        return;
    }
    DownloadNews(std::move(onComplete), std::move(onError));
}

void GameNewsService::GetNewsAndShowForced(std::function<void()> onComplete) {
    // One end for both ways: the download's failure ends the caller's wait too.
    auto end = std::make_shared<std::function<void()>>(std::move(onComplete));
    auto once = [end] {
        // The function is taken out before it runs, so a nested or second call finds nothing to
        // do.
        std::function<void()> call = std::move(*end);
        *end = nullptr;
        if (call)
            call();
    };
    GetNews(
        [this, alive = _lifetime.Watch(), once] {
            // The caller's wait ends even when the service is gone, without using this.
            if (!alive) {
                once();
                return;
            }
            TryShowForcedNews(once);
        },
        once);
}

void GameNewsService::TryShowForcedNews(std::function<void()> onComplete) {
    StartForcedRequest(std::move(onComplete));
}

void GameNewsService::DownloadNews(std::function<void()> onComplete, std::function<void()> onError) {
    // Callbacks are stored before the check for a running request, so a late caller still gets
    // that request's answer.
    if (onComplete)
        _downloadNewsComplete.push_back(std::move(onComplete));
    if (onError)
        _downloadNewsError.push_back(std::move(onError));
    if (_waitingOnServerResponse)
        return;
    if (!hooks().fetch) {
        OnError("no server to ask");
        return;
    }
    _waitingOnServerResponse = true;
    hooks().fetch(
        [alive = _lifetime.Watch(), this](const Engine::Json& reply) {
            if (alive)
                OnReply(reply);
        },
        [alive = _lifetime.Watch(), this](const std::string& error) {
            if (alive)
                OnError(error);
        });
}

void GameNewsService::OnReply(const Engine::Json& reply) {
    // Cleared before any callback runs, so that a callback can start a new download.
    _waitingOnServerResponse = false;
    std::string why;
    std::optional<NewsReply::Parsed> parsed = NewsReply::ParseNews(reply, &why);
    if (!parsed) {
        Engine::Log(Engine::LogType::Error, std::string(kTag) + "There was an error parsing News\n" + why);
        // Moved to a local list, since a callback may add to the member while the loop runs.
        std::vector<std::function<void()>> errors = std::move(_downloadNewsError);
        _downloadNewsError.clear();
        _downloadNewsComplete.clear();
        for (auto& call : errors)
            call();
        return;
    }
    _news = std::move(parsed->news);
    _latestNewsId = parsed->latestNewsId;
    Engine::Log(Engine::LogType::Log, std::string(kTag) + std::to_string(_news->size()) +
                                          " news item(s), latest " + std::to_string(_latestNewsId));
    // A callback may open a dialog, start another download or end this service.
    std::vector<std::function<void()>> done = std::move(_downloadNewsComplete);
    _downloadNewsComplete.clear();
    _downloadNewsError.clear();
    // Taken before the callbacks, because one of them may destroy the service and the event with
    // it.
    auto alive = _lifetime.Watch();
    for (auto& call : done)
        call();
    if (alive)
        onNewsUpdated.Invoke();
}

void GameNewsService::OnError(const std::string& error) {
    _waitingOnServerResponse = false;
    NewsWarn("Error loading News.\n" + error);
    std::vector<std::function<void()>> errors = std::move(_downloadNewsError);
    _downloadNewsError.clear();
    _downloadNewsComplete.clear();
    for (auto& call : errors)
        call();
}

void GameNewsService::StartForcedRequest(std::function<void()> onComplete) {
    if (_forced.running) {
        // One forced item at a time: a second request ends at once.
        if (onComplete)
            onComplete();
        return;
    }
    const int32_t season = hooks().permanentSeasonNumber ? hooks().permanentSeasonNumber() : 0;
    const int32_t minimum = hooks().newsForceViewMinimumSeason ? hooks().newsForceViewMinimumSeason() : 0;
    // Season 3 with a minimum of 5 ends here; with neither hook set, 0 < 0 is false and the season
    // does not block. hasUnseenNews also guarantees that _news holds a list for the loop below.
    if (season < minimum || !hasUnseenNews()) {
        if (onComplete)
            onComplete();
        return;
    }
    const NewsData* due = nullptr;
    // The first unseen forced item in list order wins; later ones wait for another request.
    for (const NewsData& item : *_news)
        if (item.forceView && !HasSeen(item.id)) {
            due = &item;
            break;
        }
    if (due == nullptr) {
        if (onComplete)
            onComplete();
        return;
    }
    _forced.running = true;
    _forced.onComplete = std::move(onComplete);
    // A copy, because a return from the background may clear the list while the routine waits.
    _forced.newsData = *due;
    _forced.showRoutine = StartRoutine(ShowForcedWhenSafe());
}

Engine::Routine GameNewsService::ShowForcedWhenSafe() {
    co_yield Engine::WaitForCondition{
        [] { return hooks().safeToShowDialogOnMap && hooks().safeToShowDialogOnMap(); }};
    _forced.showRoutine = {};
    // The player may have seen the item in the dialog during the wait; then the request ends
    // without showing it.
    if (!_forced.newsData || HasSeen(_forced.newsData->id)) {
        CompleteForcedRequest();
        co_return;
    }
    Engine::Log(Engine::LogType::Log,
                std::string(kTag) + "shows the forced news " + std::to_string(_forced.newsData->id));
    ShowNewsDialog(
        OpenNewsSource::forced,
        [this, alive = _lifetime.Watch()] {
            if (alive)
                CompleteForcedRequest();
        },
        _forced.newsData);
}

// Empties the slot before calling back, so the callback can start the next forced request instead
// of being turned away as a second one.
void GameNewsService::CompleteForcedRequest() {
    std::function<void()> call = std::move(_forced.onComplete);
    _forced.onComplete = nullptr;
    _forced.newsData.reset();
    _forced.showRoutine = {};
    _forced.running = false;
    if (call)
        call();
}

void GameNewsService::ShowNewsDialog(OpenNewsSource source, std::function<void()> onClose,
                                     std::optional<NewsData> item) {
    if (hooks().sendAction)
        hooks().sendAction(TELVAR_EVENT_OPEN_NEWS, OpenNewsSourceName(source));
    if (!hooks().openDialog) {
        // Closing at once keeps a forced request from staying marked as running.
        NewsWarn("the news dialog cannot be opened in this game");
        if (onClose)
            onClose();
        return;
    }
    hooks().openDialog(std::move(item), std::move(onClose));
}
