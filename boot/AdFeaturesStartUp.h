#pragma once
// Installs what the video features read of the game: the HUD's video button
// and its bonus step (map/VideoAdButton, map/VideoAdButtonUtils), Pemble's
// liquor ad (map/LiquorAdController), the ad bonus's dialogs
// (ads/ui/VideoAdDialogs) and the ad bonus's re-arming on a content switch.
// The ad mediation comes from AdsStartUp::Mediation() at each call: while
// none runs no video is offered (the button shows "not available", Pemble
// stays burrowed, the welcome back offers none).
//
// Threading: main thread.

#include <functional>
#include <string>

class DataManager;
class FeatureSettings;
class GameAudioController;
class GameScreenManager;
class NotificationService;
class TimerService;
class UserDataService;

namespace AdFeaturesStartUp {

// What the features read of the running program; the player outlives the install.
struct Parts {
    UserDataService* player = nullptr;
    std::function<const DataManager*()> data;
    std::function<GameScreenManager*()> screens;
    std::function<TimerService*()> clock;
    std::function<NotificationService*()> notifications;
    std::function<GameAudioController*()> audio;
    std::function<const FeatureSettings*()> features;
};

void Install(Parts parts);
void Clear();
// The developer console's answer: "" describes the ad bonus (running or not,
// the seconds left, whether a mediation runs); "video" pays the HUD button's
// step as a watched video does, then describes it.
std::string Console(const std::string& command);

}  // namespace AdFeaturesStartUp
