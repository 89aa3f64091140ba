#pragma once
// What the season-pass service reads of the game and asks of it: the backend
// routes, the feature flag and its fetch, the player's data and season, the
// device preferences, the connection, the loaded content's version, the map
// screen, the update dialog, the game reset and the store screen. The boot
// fills the table (boot/SeasonPassStartUp); tests fill their own. A hook left
// empty answers the default written beside it, chosen so that an unwired
// game never starts a pass and never crashes.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Async.h"
#include "engine/Event.h"
#include "engine/Wiring.h"
#include "rewards/records/RewardTypes.h"
#include "seasonpass/ports/SeasonPassBackendCalls.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

struct SeasonPassServiceSources {
    // The backend's season-pass and content-version routes; null: every
    // request fails (the local copy is used, no update is offered).
    SeasonPassBackendCalls* backend = nullptr;

    // FeatureSettings::FetchCompletionSource's task: true once the backend's
    // flags were fetched, false when the fetch failed. Empty: a failed fetch.
    std::function<Engine::Async<bool>()> featureFetch;
    // FeatureSettings::GetFeature(SeasonPassEnabled); empty: false.
    std::function<bool()> seasonPassFeature;
    // FeatureSettings::SetFeature(SeasonPassEnabled, false), which also caches
    // it on the device; empty: nothing.
    std::function<void()> killSeasonPassFeature;

    // UserData::current exists; empty: false.
    std::function<bool()> hasUserData;
    // UserData::currentUserDataProgress exists; empty: false.
    std::function<bool()> hasCurrentProgress;
    // UserData::seasonIndex; empty: 0.
    std::function<int32_t()> seasonIndex;
    // The season index from which passes run (the core configuration's
    // seasonPassStartSeasonIndex); empty: SeasonPassStartIndex (6).
    std::function<int32_t()> startSeasonIndex;
    // UserDataService::onAscensionFinished; null: the season index is read
    // once a frame instead.
    Engine::Subscribable<>* ascensionFinished = nullptr;
    // The player id the content-version request sends; empty: the device's
    // player id (PlayerID::GetPlayerID).
    std::function<std::string()> playerId;

    // A device preference (text) and its write; empty: Engine::Prefs.
    std::function<std::string(const std::string& key)> readPreference;
    std::function<void(const std::string& key, const std::string& value)> writePreference;

    // The key that signs the encrypted local copy of the settings (the
    // credentials' file secret); empty hook or text: no key, so the copy can
    // be neither written nor read (logged) and the default settings stand in.
    std::function<std::string()> fileSecretKey;

    // ConnectionTester::isConnected; empty: the core library's connection tester.
    std::function<bool()> isConnected;

    // The game controller exists and its scene is loaded; empty: true.
    std::function<bool()> isSceneLoaded;
    // BaseGameController::assetVersion, the loaded content's dotted version;
    // empty hook or text: "0" (every required version is newer).
    std::function<std::string()> assetVersion;
    // The current screen is the map; empty: true.
    std::function<bool()> isMapScreen;

    // The update dialog's three texts (UILocalizationSettings); an empty text
    // takes the service's built-in fallback.
    struct UpdateTexts {
        std::string title, message, okButton;
    };
    std::function<UpdateTexts()> updateTexts;
    // Opens the "BasicDialog" with these texts, an OK button and no cancel
    // button; both of its callbacks call `done`. Empty: `done` is never called
    // (the pass stays disabled until the next start), logged.
    std::function<void(const UpdateTexts& texts, std::function<void()> done)> showUpdateDialog;
    // The game controller's ResetGame; empty: nothing (logged).
    std::function<void()> resetGame;

    // Opens the store screen for the season-pass screen and scrolls it to the
    // premium-currency section for HardCurrency, else to the liquor section;
    // the boot checks the HUD's store button and a dialog loading, plays the
    // menu sound and sends the analytics. Empty: nothing (logged).
    std::function<void(RewardType rewardToScrollTo)> openStoreScreen;

    static SeasonPassServiceSources& Get() { return Engine::Wired<SeasonPassServiceSources>("seasonpass"); }
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
