#pragma once
// Installs the ad mediation: the services on the service components (every
// "Loading": the mediation, its engagement counter and the memory watcher),
// the provider over the ad network of our own (sdk/ads), what the mediation
// reads of the game (AdSources), its start-up one second after the game is
// ready, the content switch, the crate dialog's interstitial after the free
// trunk and our server's two interstitial reply keys.
//
// The video features (the HUD's video button, the liquor ad, the welcome
// back's offer, the floating ads) reach the mediation through Mediation().
// The ad bonus's part of a content switch is the ad-bonus feature's: it fills
// SetContentChangedHook, which the mediation calls on every switch.
//
// Threading: main thread.

#include <functional>
#include <optional>
#include <string>

#include "data/records/UserDataContent.h"

class AdVideos;
class BackendServiceCallManager;
class DataManager;
class GameScreenManager;
class SequenceService;
class UserDataService;

namespace Engine {
class Node;
}

namespace AdsStartUp {

struct Parts {
    std::function<const DataManager*()> data;
    std::function<GameScreenManager*()> screens;
    std::function<UserDataService*()> player;
    // A save of both kinds (device and cloud).
    std::function<void()> saveBoth;
    // The save store's account uid (the ad network's user id).
    std::function<std::string()> accountUid;
    // The game's audio, paused while a video plays.
    std::function<void()> pauseAudio;
    std::function<void()> unpauseAudio;
    // The next application pause is an ad's.
    std::function<void()> setPauseReasonToAds;
    // The game controller's user has its data.
    std::function<bool()> userLoaded;
    // Whether the network's screens (the video, the prompts) are drawn: in a
    // window the player sees; off screen and in the terminal the network plays
    // the viewer itself (every video watched to the end). Read at each loading.
    std::function<bool()> drawScreens;
};

void Install(Parts parts);
// Adds the mediation, its engagement counter and the memory watcher to the service components.
void AddServices(Engine::Node* services);
// The running mediation; null while none runs.
AdVideos* Mediation();
void Clear();

// The game is ready: the mediation's start-up runs now (the game controller's
// "ad start" sequence calls it one second after the start-up sequences).
void StartAfterGameReady();
// Our server's "showInterstitialAdsMain" and "showInterstitialAdsEvent".
void AddReplyHandlers(BackendServiceCallManager* backend);
// The ad-bonus feature's part of a content switch (null: none).
void SetContentChangedHook(std::function<void(UserDataContent newContent, UserDataContent oldContent)> hook);

// The developer's console: "ads" describes the mediation and the gate;
// "ads-next fill|nofill|load-error N|show-fail N|close-early|reward" scripts
// the network's next load or show; "ads-timeout on|off", "ads-none on|off", "ads-overlay on|off",
// "ads-att-prompt on|off" (the tracking prompt on this platform too),
// "ads-region gdpr|other", "ads-interstitial main|event on|off",
// "ads-show [trigger]" asks for a rewarded video as a feature would. None for
// a line that is no ad command.
std::optional<std::string> ConsoleCommand(const std::string& line);

}  // namespace AdsStartUp
