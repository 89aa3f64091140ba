#pragma once
// What the map button, the dialogs and the UI controller share of the season
// pass's utilities: the premium check, the pass's id, the last milestone,
// whether a milestone reward waits to be claimed, colours from the settings'
// hexadecimal texts, the map button's resume handling, and the dialogs'
// background gradient and web pictures.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "data/records/UiTextKey.h"
#include "engine/Async.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "seasonpass/records/ChallengeSettings.h"
#include "seasonpass/ui/SeasonPassUiHooks.h"

namespace Engine {
class Image;
class Node;
class Sprite;
}  // namespace Engine

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

class SeasonPassHudUtility {
public:
    // Whether a Free reward, or with premium a Paid reward, is reached by the
    // points and not claimed. Null settings: the running pass's; none: false.
    static bool HasUnclaimedRewards(const SeasonPassChallengeSettings* settings = nullptr);
    // The map button's pause handler: on resume, the production times are
    // cached, and with the server clock in use `callback` runs once the time
    // away is known.
    static void UpdateTimerOnPause(bool paused, std::function<void()> callback);

    // Logs a designer reference left unassigned ("<field> is null. Please assign <field> to <owner>.").
    static void CheckForNull(bool assigned, const char* field, const char* owner);

    // The UI text of the key; none without text settings or with an empty text.
    static std::optional<std::string> Text(UiTextKey key);

    // An absolute http or https address.
    static bool IsWebPictureAddress(const std::string& url);
    // The picture at the address through the picture cache (not from the
    // cache); none, with the warning "Couldn't download <url> image", when it fails.
    static Engine::Async<std::shared_ptr<const Engine::Sprite>> RequestPicture(std::string url);
    // Draws the look on the gradient's node through the hook, else tints its image with colour A.
    static void ApplyGradient(Engine::Node* background, const SeasonPassGradientLook& look);
    // Requests the pattern picture, then draws the look with it on the
    // background; nothing when the background went meanwhile (its dialog closed).
    static Engine::Async<> ApplyGradientWithPattern(Engine::Ref<Engine::Node> background,
                                                    std::string patternUrl, SeasonPassGradientLook look);
    // The colour the gradient's node shows now (its image's), white without one.
    static Engine::Color CurrentColor(Engine::Node* background);
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
