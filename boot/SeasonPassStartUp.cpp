/*
 * Connects the season-pass service to the rest of the game by filling two shared tables of sources
 * with callbacks, and passes the service's network calls on to the backend client. Install keeps
 * the getters in one program-wide slot and fills both tables; AddServices fills them again and
 * adds the service component, and does nothing unless Install ran first. The callbacks look up
 * their game object at the moment of the call and fall back to a plain value or no action when it
 * is null. Two event pointers are instead taken while filling and belong to the player object of
 * that moment. Clear empties the slot and both tables.
 */
#include "boot/SeasonPassStartUp.h"

#include <memory>
#include <sstream>
#include <utility>

#include "analytics/ports/Telvar.h"
#include "app/FeatureSettings.h"
#include "app/UnixTimerService.h"
#include "backend/BackendClient.h"
#include "boot/BaseGameController.h"
#include "boot/BootState.h"
#include "core/Debug.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/DataTexts.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "player/UserDataService.h"
#include "player/records/SeasonPassStatusRepo.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "seasonpass/SeasonPassService.h"
#include "seasonpass/SeasonPassServiceSources.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/ServiceState/SeasonPassServiceStates.h"
#include "store/screens/StoreScreen.h"
#include "ui/ConfiguredSounds.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/BasicDialog.h"

namespace {

using Moorfield::Core::Debug;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPassSources;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassBackendCalls;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassService;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassServiceSources;

// The season pass's three routes over the game's backend client.
class ClientSeasonPassCalls final : public SeasonPassBackendCalls {
public:
    // Keeps the getter rather than a client, so each request goes to whichever client runs at that
    // moment.
    explicit ClientSeasonPassCalls(std::function<BackendClient*()> client) : _client(std::move(client)) {}

    // Hands both callbacks to the client, or, with no getter or no client, calls onError before
    // returning. A caller must therefore be ready for its error callback to run inside this call.
    void GetSeasonPass(ReplyAction onReply, ErrorAction onError) override {
        if (BackendClient* client = _client ? _client() : nullptr)
            client->GetSeasonPass(std::move(onReply), std::move(onError));
        else if (onError)
            onError(NoClient());
    }
    void GetSeasonPassById(const std::string& seasonPassId, ReplyAction onReply,
                           ErrorAction onError) override {
        if (BackendClient* client = _client ? _client() : nullptr)
            client->GetSeasonPassById(seasonPassId, std::move(onReply), std::move(onError));
        else if (onError)
            onError(NoClient());
    }
    void GetAssetVersion(const std::string& playerId, ReplyAction onReply, ErrorAction onError) override {
        if (BackendClient* client = _client ? _client() : nullptr)
            client->GetAssetVersion(playerId, std::move(onReply), std::move(onError));
        else if (onError)
            onError(NoClient());
    }

private:
    // A missing client is reported as a WWW error, so a caller handles it in the same error
    // callback as a failed request.
    static BackendError NoClient() {
        return BackendError(BackendError::BackendErrorTypeKey::WWW, "no backend client");
    }
    std::function<BackendClient*()> _client;
};

// What one Install owns. The service sources hold a raw pointer to calls, so this object must live
// as long as they point to it.
struct SeasonPassParts {
    SeasonPassStartUp::Parts parts;
    std::unique_ptr<ClientSeasonPassCalls> calls;
    // Set by AddServices, not by Install. A new Install replaces the whole struct, so Service()
    // gives null again until the next AddServices.
    Engine::Ref<SeasonPassService> service;
};

// Returned by reference so that Install can fill the slot and Clear can empty it. A null pointer
// inside means nothing is installed.
std::unique_ptr<SeasonPassParts>& Installed() {
    return Engine::Wired<std::unique_ptr<SeasonPassParts>, struct InstalledSeasonPassParts>("boot");
}

// Covers both an unset getter and a getter that returns null, so callers test only the result.
UserDataService* Player(const SeasonPassStartUp::Parts& parts) {
    return parts.player ? parts.player() : nullptr;
}
// The shared pointer keeps the user data alive while a caller reads it, even if the player's data
// is replaced meanwhile.
std::shared_ptr<UserData> User(const SeasonPassStartUp::Parts& parts) {
    const UserDataService* player = Player(parts);
    return player != nullptr ? player->userData() : nullptr;
}
GameScreenManager* Screens(const SeasonPassStartUp::Parts& parts) {
    return parts.screens ? parts.screens() : nullptr;
}
const UILocalizationSettings* Texts(const SeasonPassStartUp::Parts& parts) {
    const DataManager* game = parts.data ? parts.data() : nullptr;
    return game != nullptr ? game->uiLocalizationSettings() : nullptr;
}

void FillSeasonPassSources(const SeasonPassStartUp::Parts& parts) {
    Engine::Wiring::Installer installing("boot: SeasonPassStartUp::FillSeasonPassSources");
    SeasonPassSources& sources = SeasonPassSources::Get();
    sources.safeNow = [] { return UnixTimerService::SafeNow(true); };
    // Captures its own copy of the getters and walks from user to permanent progress to record on
    // each call. A null at any step gives a null record, so callers must test for it.
    sources.seasonPassStatus = [parts]() -> SeasonPassSources::StatusRepoPtr {
        const auto user = User(parts);
        const auto progress = user != nullptr ? user->permanentUserDataProgress() : nullptr;
        return progress != nullptr ? progress->seasonPassStatus() : nullptr;
    };
    sources.contentMode = [parts] {
        const UserDataService* player = Player(parts);
        return player != nullptr ? player->contentMode() : UserDataContent::Permanent;
    };
    UserDataService* player = Player(parts);
    // This is the address of the current player's event, not a lookup at call time. It goes stale
    // with a new player object, which is why the table has to be filled again for each start.
    sources.contentChanged = player != nullptr ? &player->onContentChanged() : nullptr;
    sources.gameAction = [](const std::string& action, const std::string& source,
                            const std::string& subSource, const std::string& details) {
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::GameActionEvent(action, source, subSource, details));
    };
    // Goes through Service(), so it can be filled before the service exists: it gives null until
    // AddServices has run.
    sources.currentSettings = []() -> SeasonPassSources::SettingsPtr {
        const SeasonPassService* service = SeasonPassStartUp::Service();
        return service != nullptr ? service->GetSettings() : nullptr;
    };
}

void OpenStoreScreen(const SeasonPassStartUp::Parts& parts, RewardType rewardToScrollTo) {
    GameScreenManager* screens = Screens(parts);
    // Nothing opens while a dialog is still loading; the request is dropped, not queued.
    if (screens == nullptr || screens->isLoadingAsyncDialog())
        return;
    PlayConfiguredSound(&AudioConfigurationData::openMenu, 1);
    screens->ShowScreen(ScreenID::Store);
    auto* store = dynamic_cast<StoreScreen*>(screens->GetScreenFromScreenID(ScreenID::Store));
    // The store screen has already been asked for here; a screen of another type only skips the
    // event and the scrolling.
    if (store == nullptr)
        return;
    const UILocalizationSettings* texts = Texts(parts);
    const std::string currency =
        texts != nullptr ? texts->Get(DataTexts::currencyZoltCoins).GetLocalized() : "";
    Moorfield::Services::Telvar::Telvar::Instance().SendEvent(Moorfield::Services::Telvar::GameActionEvent(
        "Initialize Purchase", "Top Hud Add Season Pass " + currency + " Button", "", ""));
    // Hard currency scrolls to the coins; every other reward type ends at the liquor section.
    if (rewardToScrollTo == RewardType::HardCurrency)
        store->StartScrollToZoltCoinsRoutine();
    else
        store->StartRoutine(store->ScrollToLiquorSection());
}

void FillServiceSources(SeasonPassParts& owner) {
    Engine::Wiring::Installer installing("boot: SeasonPassStartUp::FillServiceSources");
    // The callbacks below capture copies of the getters, so they don't refer back to the owner;
    // only the backend pointer does.
    const SeasonPassStartUp::Parts parts = owner.parts;
    SeasonPassServiceSources& sources = SeasonPassServiceSources::Get();
    // Starts from an empty table, because ascensionFinished is set only when a player exists and
    // would otherwise keep the previous player's event.
    sources = SeasonPassServiceSources();
    sources.backend = owner.calls.get();
    const auto features = parts.features;
    // Without feature flags the task is already complete with false, so whoever waits for it goes
    // on at once instead of hanging.
    sources.featureFetch = [features]() -> Engine::Async<bool> {
        FeatureSettings* flags = features ? features() : nullptr;
        if (flags == nullptr)
            return Engine::FromResult(false);
        return flags->FetchCompletionSource().Task();
    };
    sources.seasonPassFeature = [features] {
        const FeatureSettings* flags = features ? features() : nullptr;
        return flags != nullptr && flags->GetFeature(FeatureSettings::Feature::SeasonPassEnabled);
    };
    sources.killSeasonPassFeature = [features] {
        if (FeatureSettings* flags = features ? features() : nullptr)
            flags->SetFeature(FeatureSettings::Feature::SeasonPassEnabled, false);
    };
    sources.hasUserData = [parts] { return User(parts) != nullptr; };
    sources.hasCurrentProgress = [parts] {
        const UserDataService* player = Player(parts);
        return player != nullptr && player->currentUserDataProgress() != nullptr;
    };
    sources.seasonIndex = [parts] {
        const auto user = User(parts);
        return user != nullptr ? user->seasonIndex() : 0;
    };
    // The configured start index wins; the wait state's own constant serves only while the core
    // configuration is not there.
    sources.startSeasonIndex = [parts] {
        const DataManager* game = parts.data ? parts.data() : nullptr;
        const CoreConfigurationData* core = game ? game->coreConfigurationData() : nullptr;
        return core ? core->seasonPassStartSeasonIndex()
                    : Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::ServiceState::
                          WaitCorrectEpisodeSeasonPassServiceState::SeasonPassStartIndex;
    };
    if (UserDataService* player = Player(parts))
        sources.ascensionFinished = &player->onAscensionFinished();
    // Passes on the getter, not its result, so the secret is read only when it is asked for.
    sources.fileSecretKey = parts.fileSecret;
    sources.isConnected = [] { return Moorfield::Core::ConnectionTester::isConnected(); };
    const auto controller = parts.controller;
    sources.isSceneLoaded = [controller] {
        const BaseGameController* game = controller ? controller() : nullptr;
        return game != nullptr && game->isInitialized;
    };
    sources.assetVersion = [controller] {
        const BaseGameController* game = controller ? controller() : nullptr;
        return game != nullptr ? game->bootState().assetVersion : std::string();
    };
    sources.isMapScreen = [parts] {
        const GameScreenManager* screens = Screens(parts);
        return screens != nullptr && screens->currentScreenID() == ScreenID::Map;
    };
    sources.updateTexts = [parts] {
        SeasonPassServiceSources::UpdateTexts texts;
        if (const UILocalizationSettings* settings = Texts(parts))
            texts.okButton = settings->Get(DataTexts::okButton).GetLocalized();
        return texts;
    };
    sources.showUpdateDialog = [parts](const SeasonPassServiceSources::UpdateTexts& texts,
                                       std::function<void()> done) {
        GameScreenManager* screens = Screens(parts);
        // Without screens, done is not called, so whatever the caller put in it does not run.
        if (screens == nullptr) {
            Debug::LogError(
                "#SeasonPassService# no screens to ask for the update: the pass waits for the next start");
            return;
        }
        // The dialog arrives later, so the callback holds its own copies of texts and done. The
        // same done is passed twice, so both of the dialog's callbacks lead to the same next step.
        screens->ShowDialogAsync("BasicDialog", true, false, [texts, done](Engine::Component* component) {
            if (auto* dialog = dynamic_cast<BasicDialog*>(component))
                dialog->Initialize(texts.title, texts.message, texts.okButton, done, done, true, false, true);
        });
    };
    sources.resetGame = [controller] {
        if (BaseGameController* game = controller ? controller() : nullptr)
            game->ResetGame();
    };
    sources.openStoreScreen = [parts](RewardType reward) { OpenStoreScreen(parts, reward); };
}

const char* SourceOf(const SeasonPassService& service) {
    return service.GetSettingsDataManager().IsLocalDataUsed() ? "local copy" : "backend";
}

}  // namespace

namespace SeasonPassStartUp {

void Install(Parts parts) {
    auto owner = std::make_unique<SeasonPassParts>();
    owner->parts = std::move(parts);
    // Reads the getter from the owner, since the parameter was moved from on the line before.
    owner->calls = std::make_unique<ClientSeasonPassCalls>(owner->parts.backendClient);
    FillSeasonPassSources(owner->parts);
    FillServiceSources(*owner);
    // Comes last so that a second Install destroys the old owner only after the sources point to
    // the new calls object.
    Installed() = std::move(owner);
}

void AddServices(Engine::Node* services) {
    SeasonPassParts* owner = Installed().get();
    if (owner == nullptr || services == nullptr)
        return;
    // The player's data may be new (a reset): the sources read it afresh.
    FillSeasonPassSources(owner->parts);
    FillServiceSources(*owner);
    // Added after both tables are filled, so a service that reads them as soon as it is added
    // finds this start's values.
    owner->service = services->AddComponent<SeasonPassService>();
}

// Null in two cases: nothing is installed, or Install has run but AddServices has not.
SeasonPassService* Service() {
    SeasonPassParts* owner = Installed().get();
    return owner != nullptr ? owner->service.Get() : nullptr;
}

void Clear() {
    Installed().reset();
    // The tables are replaced as well because they hold the raw pointer to the calls object just
    // destroyed and the addresses of the player's events.
    SeasonPassServiceSources::Get() = SeasonPassServiceSources();
    SeasonPassSources::Get() = SeasonPassSources();
}

// Builds one line piece by piece, and each missing part is named rather than left out. With
// neither settings nor a record, a state called X reads "state X, no settings, no record".
std::string Describe() {
    const SeasonPassService* service = Service();
    if (service == nullptr)
        return "no season-pass service runs";
    std::ostringstream out;
    out << "state " << service->CurrentStateName();
    const auto settings = service->GetSettings();
    if (settings == nullptr) {
        out << ", no settings";
    } else {
        out << ", settings \"" << settings->ChallengeID() << "\" (" << SourceOf(*service) << ", "
            << (settings->IsChallengeActive() ? "active" : "inactive") << ") from "
            << settings->ChallengeStartDate() << " to " << settings->ChallengeEndDate() << " ms, "
            << static_cast<int64_t>(service->GetTimeLeftInSeason().TotalSeconds()) << " s left";
    }
    const auto record = service->GetStatusRepository();
    if (record == nullptr)
        out << ", no record";
    else
        out << ", record \"" << record->challengeId() << "\" " << record->challengePoints() << " points";
    if (service->RunningDelayBeforeStartingNewSeasonPass)
        out << ", pausing before the next pass";
    return out.str();
}

// The answer says only that the restart was requested. The result of the fetch shows up in a later
// Describe.
std::string FetchNow() {
    SeasonPassService* service = Service();
    if (service == nullptr)
        return "no season-pass service runs";
    service->ForceRestartSeasonPass();
    return "started again from activation: the current settings are being fetched";
}

}  // namespace SeasonPassStartUp
