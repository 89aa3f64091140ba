#pragma once
// DeeplinkService: every deep link the game receives (given at start with
// --deep-link, handed to the running game, carried by a push message or an
// attribution link) comes here through the DeeplinkReceiver port. The service
// checks it, waits until the game can act on it, brings the player to the map
// of the link's content (the main game or the time-limited event) and runs the
// link's actions in order (platform/deeplink/DeeplinkActions.h).
//
// A link is taken when it is an acceptable link (DeeplinkParserUtility), of a
// configured scheme (DeeplinkConfigurationData), and not the link already in
// flight; every refusal is logged with its reason. A taken link is stored
// under the preference "lastURL" until it has run. A link taken while another
// waits replaces it. Each link has its own time-out (600 s of frame time from
// its acceptance), cancelled when it completes or is replaced: a time-out
// stops only its own link. At start a stored "lastURL" (a link the last run
// ended in the middle of) is cleared without being run: the player asked for
// it in another session.
//
// What the service reads of the game comes through DeeplinkService::Hooks,
// which the boot fills (boot/DeeplinkStartUp); a missing hook reads as "not
// yet" for the waits and as nothing to do for the moves.
//
// Threading: main thread; waits are frame-stepped routines on the component.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/ServiceBase.h"
#include "data/records/UserDataContent.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"
#include "platform/ports/DeeplinkReceiver.h"
#include "platform/records/DeeplinkURLData.h"

namespace Features::Deeplink {

class DeeplinkService final : public ServiceBase, public DeeplinkReceiver {
public:
    static constexpr const char* DEEPLINK_SCHEME = "moorfield";
    static constexpr double MAXIMUM_WAITING_TIME = 600.0;
    static constexpr const char* LAST_URL_KEY = "lastURL";
    static constexpr const char* kTag = "#DEEPLINK# ";

    struct Hooks {
        // The game is fully loaded (the data, the game controller, the player, the
        // screens, the store and the ads all started).
        std::function<bool()> gameLoaded;
        // The boot's loading screen has finished.
        std::function<bool()> loadingFinished;
        // Why a link must wait now (a start-up sequence, an ad, a story scene, a
        // purchase, a pending boss fight or season end, a dialog...); empty: it may run.
        std::function<std::string()> busyReason;
        // The configured schemes' check (the loaded DeeplinkConfigurationData).
        std::function<bool(const std::string& url)> acceptsScheme;
        // Closes every dialog and shows the map.
        std::function<void()> showMap;
        std::function<UserDataContent()> contentMode;
        // Starts taking the player into the content; false (the reason logged by
        // the hook) when that cannot be done, which drops the link.
        std::function<bool(UserDataContent content)> enterContent;
        // The player is in the content and the screens are free to change.
        std::function<bool(UserDataContent content)> contentSettled;
        // The link the program was started with; empty for none.
        std::function<std::string()> launchUrl;
    };
    static Hooks& hooks() { return Engine::Wired<Hooks>("platform"); }

    static DeeplinkService* Instance();

    DeeplinkService();
    ~DeeplinkService() override;

    void Initialize() override;
    void OnDestroy() override;

    // --- DeeplinkReceiver ---
    bool isInitialized() const override { return _isInitialized; }
    // A link handed over before the service has started waits for it (the
    // latest one only).
    void ManualTrigger(const std::string& url) override;

    // The value of the query key in the link being run; empty when absent.
    std::string GetValueByQuery(const std::string& key) const;
    const std::optional<DeeplinkURLData>& deeplinkURLData() const { return _deeplinkURLData; }
    // The link in flight; empty when idle.
    const std::string& linkReceived() const { return _linkReceived; }
    // Waits, once per frame, for a rewarded video to be available, then calls
    // back; a later wait replaces an earlier one.
    void WaitForAdAvailability(std::function<bool()> adAvailable, std::function<void()> onAvailable);

    // The stored link ("lastURL"); empty when none.
    static std::string lastPendingURL();
    static void SetLastPendingURL(const std::string& url);

    // How many links have run their actions (for the program's console and tests).
    int linksRun() const { return _linksRun; }

private:
    Engine::Routine StartService();
    void InitializeDeeplink();
    void OnDeeplinkActivated(const std::string& url);
    bool IsURLValid(const std::string& url) const;
    Engine::Routine CheckDeeplinkTimeout(uint64_t link);
    Engine::Routine ProcessDeeplink(uint64_t link);
    Engine::Routine ExecuteDeeplink(uint64_t link);
    Engine::Routine WaitForAds();
    std::string BusyReason() const;
    void ResetVariables();
    // Stops the routine when it still runs and forgets its handle.
    void Stop(Engine::RoutineHandle& routine);

    std::string _linkReceived;
    std::optional<DeeplinkURLData> _deeplinkURLData;
    // The number of the link in flight (each accepted link gets the next one).
    uint64_t _link = 0;
    std::optional<std::string> _earlyLink;
    Engine::RoutineHandle _deeplinkProcessRoutine;
    Engine::RoutineHandle _timeoutRoutine;
    Engine::RoutineHandle _adWaitRoutine;
    std::function<bool()> _adAvailable;
    std::function<void()> _onAdAvailable;
    int _linksRun = 0;
};

}  // namespace Features::Deeplink
