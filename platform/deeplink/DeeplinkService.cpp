/*
 * Takes one link at a time from ManualTrigger through validation to ProcessDeeplink, which parses
 * it, and ExecuteDeeplink, which runs its actions, while CheckDeeplinkTimeout counts beside them.
 * They share _linkReceived, _deeplinkURLData, the routine handles and the stored preference. Each
 * accepted link gets a new number in _link; a routine that resumes with an older number leaves
 * that state alone, as it now belongs to the newer link. Completion, time-out, a failed parse and
 * a refused content change all end in ResetVariables.
 */
#include "platform/deeplink/DeeplinkService.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "platform/deeplink/DeeplinkActions.h"

namespace Features::Deeplink {

namespace {

DeeplinkService* liveService = nullptr;

void LinkNote(const std::string& text) {
    Engine::Log(Engine::LogType::Log, DeeplinkService::kTag + text);
}

void RefuseLink(const std::string& url, const std::string& why) {
    // The link is outside text: only its first bytes, and only printable ones, go to the log.
    std::string shown;
    // Works on bytes, not characters: "é" in UTF-8 (0xC3 0xA9) shows as two question marks, a line
    // break as one.
    for (const char c : url.substr(0, 200))
        shown.push_back(static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e ? '?'
                                                                                                     : c);
    Engine::Log(Engine::LogType::Warning,
                std::string(DeeplinkService::kTag) + "refused the link \"" + shown + "\": " + why);
}

bool AskHook(const std::function<bool()>& hook) {
    return hook && hook();
}

}  // namespace

DeeplinkService* DeeplinkService::Instance() {
    return liveService;
}

DeeplinkService::DeeplinkService() {
    liveService = this;
}

DeeplinkService::~DeeplinkService() {
    // Tested so that destroying an older instance does not clear the pointer to a newer one.
    if (liveService == this)
        liveService = nullptr;
}

std::string DeeplinkService::lastPendingURL() {
    return Engine::Prefs::GetString(LAST_URL_KEY, "");
}

void DeeplinkService::SetLastPendingURL(const std::string& url) {
    Engine::Prefs::SetString(LAST_URL_KEY, url);
    Engine::Prefs::Save();
}

void DeeplinkService::Initialize() {
    if (_isInitialized)
        return;
    // _isInitialized is set later, in InitializeDeeplink, so until the game has loaded
    // ManualTrigger keeps links back instead of running them.
    StartRoutine(StartService());
}

Engine::Routine DeeplinkService::StartService() {
    InitLogBreadCrumb("DeeplinkService");
    co_yield Engine::WaitForCondition{[] { return AskHook(hooks().gameLoaded); }};
    InitializeDeeplink();
}

void DeeplinkService::InitializeDeeplink() {
    LinkNote("Deeplink Service Initializing");
    // Set before the ManualTrigger calls below, which would otherwise store their links as early
    // ones again.
    _isInitialized = true;
    // A link the last run ended in the middle of was asked for in another
    // session: it is dropped, not run again.
    if (const std::string stored = lastPendingURL(); !stored.empty()) {
        LinkNote("dropped the link the last run left unfinished");
        // Cleared before the launch link is handled: IsURLValid refuses a URL equal to the stored
        // one, so the same link given at launch would be turned away.
        SetLastPendingURL("");
    }
    const std::string launch = hooks().launchUrl ? hooks().launchUrl() : std::string();
    if (!launch.empty())
        ManualTrigger(launch);
    // The early link goes second and so wins: with launch link A and early link B, both valid, A
    // becomes link 1 and B replaces it as link 2. If B is refused, A stays in flight.
    if (_earlyLink) {
        std::string early = std::move(*_earlyLink);
        _earlyLink.reset();
        if (early != launch)
            ManualTrigger(early);
    }
}

void DeeplinkService::ManualTrigger(const std::string& url) {
    if (!_isInitialized) {
        if (_earlyLink)
            RefuseLink(*_earlyLink, "a newer link came before the game was ready");
        // One byte more than the limit is kept, so an oversized link takes little memory while it
        // waits but still measures as too long afterwards. Cut to exactly the limit, it would
        // become a different link of allowed length.
        _earlyLink = url.size() > DeeplinkParserUtility::kMaxLinkBytes
                         ? url.substr(0, DeeplinkParserUtility::kMaxLinkBytes + 1)
                         : url;
        LinkNote("a link waits for the game to be ready");
        return;
    }
    OnDeeplinkActivated(url);
}

bool DeeplinkService::IsURLValid(const std::string& url) const {
    if (const std::string problem = DeeplinkParserUtility::Problem(url); !problem.empty()) {
        RefuseLink(url, problem);
        return false;
    }
    if (!_linkReceived.empty() && url == _linkReceived) {
        RefuseLink(url, "the same link is already on its way");
        return false;
    }
    if (url == lastPendingURL()) {
        RefuseLink(url, "the same link is already on its way");
        return false;
    }
    const auto& accepts = hooks().acceptsScheme;
    // When the hook is set its answer alone decides; DEEPLINK_SCHEME counts only without it.
    if (accepts ? !accepts(url) : DeeplinkParserUtility::SchemeOf(url) != DEEPLINK_SCHEME) {
        RefuseLink(url, "its scheme \"" + DeeplinkParserUtility::SchemeOf(url) + "\" is not the game's");
        return false;
    }
    return true;
}

void DeeplinkService::OnDeeplinkActivated(const std::string& url) {
    // Nothing is changed before this check, so a refused link leaves the one in flight untouched.
    if (!IsURLValid(url))
        return;
    if (!_linkReceived.empty())
        LinkNote("a newer link replaces the one waiting");
    // The link in flight, its time-out and its run are replaced together.
    Stop(_deeplinkProcessRoutine);
    Stop(_timeoutRoutine);
    _deeplinkURLData.reset();
    _linkReceived = url;
    SetLastPendingURL(url);
    const uint64_t link = ++_link;
    LinkNote("took the link " + url);
    _timeoutRoutine = StartRoutine(CheckDeeplinkTimeout(link));
    _deeplinkProcessRoutine = StartRoutine(ProcessDeeplink(link));
}

Engine::Routine DeeplinkService::CheckDeeplinkTimeout(uint64_t link) {
    double waited = 0;
    while (waited < MAXIMUM_WAITING_TIME) {
        co_yield nullptr;
        waited += Engine::Time::deltaTime();
    }
    // A time-out started for link 1 that resumes when _link is 2 ends here without touching link
    // 2.
    if (link != _link || _linkReceived.empty())
        co_return;
    Engine::Log(Engine::LogType::Warning, std::string(kTag) + "the link " + _linkReceived +
                                              " could not run within " +
                                              std::to_string(int(MAXIMUM_WAITING_TIME)) + " s: dropped");
    Stop(_deeplinkProcessRoutine);
    // This is the routine now running, so its handle is just forgotten and the routine ends by
    // returning.
    _timeoutRoutine = {};
    ResetVariables();
}

Engine::Routine DeeplinkService::ProcessDeeplink(uint64_t link) {
    co_yield Engine::WaitForCondition{[] { return AskHook(hooks().loadingFinished); }};
    std::string why;
    std::optional<DeeplinkURLData> parsed = DeeplinkParserUtility::ParseURL(_linkReceived, &why);
    if (!parsed) {
        // Logged before ResetVariables, which empties _linkReceived.
        RefuseLink(_linkReceived, why);
        Stop(_timeoutRoutine);
        ResetVariables();
        co_return;
    }
    parsed->ActionateArgs();
    if (parsed->ActionsQueue.empty())
        LinkNote("the link asks for nothing: it only opens the map");
    // From here on GetValueByQuery can answer; until now it returned empty strings.
    _deeplinkURLData = std::move(parsed);
    co_yield ExecuteDeeplink(link);
}

std::string DeeplinkService::BusyReason() const {
    return hooks().busyReason ? hooks().busyReason() : std::string();
}

Engine::Routine DeeplinkService::ExecuteDeeplink(uint64_t link) {
    std::string lastReason;
    // Logs a reason when it changes, not every frame: an ad that lasts 300 frames gives one line,
    // while ad, dialog, ad gives three. Capturing lastReason by reference works across the yields
    // because it lives in the coroutine's frame.
    const auto freeNow = [this, &lastReason] {
        const std::string reason = BusyReason();
        if (!reason.empty() && reason != lastReason)
            LinkNote("the link waits: " + reason);
        lastReason = reason;
        return reason.empty();
    };
    while (!freeNow())
        co_yield nullptr;
    // A newer link replaced this one while it waited.
    if (link != _link || !_deeplinkURLData)
        co_return;
    if (hooks().showMap)
        hooks().showMap();
    const UserDataContent wanted = _deeplinkURLData->type;
    const UserDataContent current = hooks().contentMode ? hooks().contentMode() : UserDataContent::Permanent;
    // A link for the permanent game that arrives during the event also takes this path:
    // enterContent is asked for Permanent, and a refusal is logged as the event not being left. A
    // missing contentMode hook reads as Permanent.
    if (wanted != current) {
        if (!hooks().enterContent || !hooks().enterContent(wanted)) {
            RefuseLink(_linkReceived, wanted == UserDataContent::TimeLimitedEvent
                                          ? "the event cannot be entered now"
                                          : "the event cannot be left now");
            Stop(_timeoutRoutine);
            ResetVariables();
            co_return;
        }
        co_yield Engine::WaitForCondition{
            [wanted] { return hooks().contentSettled && hooks().contentSettled(wanted); }};
        if (link != _link || !_deeplinkURLData)
            co_return;
    }
    // Asked again because changing the content may have taken many frames, in which a dialog or an
    // ad can have come up.
    while (!freeNow())
        co_yield nullptr;
    if (link != _link || !_deeplinkURLData)
        co_return;
    // The actions run in one frame; one may open a dialog or even reset the
    // game, so the queue is taken out first.
    std::deque<DeeplinkActionType> queue = std::move(_deeplinkURLData->ActionsQueue);
    // A moved-from deque has unspecified contents, hence the explicit clear. The rest of
    // _deeplinkURLData stays, since the actions read their query values from it.
    _deeplinkURLData->ActionsQueue.clear();
    LinkNote("runs the link " + _linkReceived);
    ++_linksRun;
    while (!queue.empty()) {
        const DeeplinkActionType type = queue.front();
        queue.pop_front();
        // With SCREEN, ACTION and OFFER queued, a failing ACTION leaves one entry, which is
        // reported as dropped; SCREEN has already run.
        if (!DeeplinkActionSelector::GetDeeplinkAction(type)->Execute()) {
            if (!queue.empty())
                Engine::Log(Engine::LogType::Warning, std::string(kTag) + "the link's " +
                                                          std::to_string(queue.size()) +
                                                          " later action(s) are dropped after a failure");
            break;
        }
    }
    // An action may have led to a newer link being taken; resetting now would wipe that link's
    // state.
    if (link != _link)
        co_return;
    Stop(_timeoutRoutine);
    ResetVariables();
}

void DeeplinkService::WaitForAdAvailability(std::function<bool()> adAvailable,
                                            std::function<void()> onAvailable) {
    // There is a single waiting slot, and it is separate from the link: neither ResetVariables nor
    // a newer link cancels the wait.
    Stop(_adWaitRoutine);
    _adAvailable = std::move(adAvailable);
    _onAdAvailable = std::move(onAvailable);
    _adWaitRoutine = StartRoutine(WaitForAds());
}

Engine::Routine DeeplinkService::WaitForAds() {
    while (!_adAvailable || !_adAvailable())
        co_yield nullptr;
    // Handle and callback are taken out before the call, so the callback may start another wait;
    // clearing them afterwards would erase the new one.
    _adWaitRoutine = {};
    std::function<void()> call = std::move(_onAdAvailable);
    _onAdAvailable = nullptr;
    if (call)
        call();
}

void DeeplinkService::Stop(Engine::RoutineHandle& routine) {
    Engine::RoutineHandle running = std::move(routine);
    routine = {};
    if (running && !running.IsDone())
        StopRoutine(running);
}

std::string DeeplinkService::GetValueByQuery(const std::string& key) const {
    return _deeplinkURLData ? _deeplinkURLData->GetValue(key) : std::string();
}

// Forgets the two handles without stopping anything, so callers first stop the other routine and
// then end themselves. Emptying both _linkReceived and the stored URL lets the same link be
// accepted again.
void DeeplinkService::ResetVariables() {
    if (_deeplinkURLData)
        _deeplinkURLData->ActionsQueue.clear();
    _deeplinkURLData.reset();
    _linkReceived.clear();
    _timeoutRoutine = {};
    _deeplinkProcessRoutine = {};
    SetLastPendingURL("");
}

void DeeplinkService::OnDestroy() {
    // Before start-up has finished, the preference still holds what the last run left, and it is
    // not overwritten. The flag also keeps a second call from replacing the stored link with the
    // emptied _linkReceived.
    if (_isInitialized) {
        SetLastPendingURL(_linkReceived);
        _linkReceived.clear();
        _isInitialized = false;
    }
    if (liveService == this)
        liveService = nullptr;
}

}  // namespace Features::Deeplink
