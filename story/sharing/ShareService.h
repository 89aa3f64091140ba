#pragma once
// ShareService: the scene's service behind the share buttons. It asks the
// platform for a screenshot, plays the white flash when the picture arrives,
// and then calls the pending completion; it hands the last picture to the
// share sheet when the player confirms.
//
// One capture at a time: a request while one is under way is ignored. The
// capture counts as under way only while the platform is still capturing or
// the flash still plays, so a capture the platform gave up on (no screen to
// read, a game reset) does not block the next press for good.
//
// The flash is a full-screen image (`_flash`, set in its blueprint,
// Prefabs/Sharing/ShareService): shown at alpha 1 and faded out over
// kFlashSeconds, then hidden. It is the scene's one share service: the share
// buttons find it in the scene. The collaborators (the platform's sharing, the
// screen manager, the share configuration and the UI texts) come from the
// boot at set-up; a missing configuration gives the default time-out.
//
// Threading: main thread; the flash is a routine on this component.

#include <functional>
#include <memory>
#include <string>

#include "core/ServiceBase.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Routine.h"

class ScreenManager;
class ShareConfigurationData;
class UILocalizationSettings;

namespace Engine {
class Texture2D;
}
namespace Moorfield::Services::Sharing {
class NativeSharingUtils;
}

class ShareService : public Engine::SerializableComponent, public Services::IServiceBase {
public:
    using Sharing = Moorfield::Services::Sharing::NativeSharingUtils;

    static constexpr float kDefaultShareFailedTimeout = 5.0f;
    // A time-out from the data above this is taken as this.
    static constexpr float kMaxShareFailedTimeout = 60.0f;
    static constexpr float kFlashSeconds = 0.5f;

    struct Collaborators {
        Sharing* sharing = nullptr;
        ScreenManager* screens = nullptr;
        std::function<const ShareConfigurationData*()> configuration;
        std::function<const UILocalizationSettings*()> texts;
    };

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _flash;

    // Hands the service its collaborators; subscribes to the platform's
    // screenshots (again, when the platform changed).
    void SetUp(Collaborators collaborators);
    const Collaborators& collaborators() const { return _collaborators; }

    // Leaves the breadcrumb "ShareService", forgets a pending completion and
    // subscribes to the platform's screenshots.
    void Initialize() override;
    bool isInitialized() const override { return _isInitialized; }

    // Asks the platform for a screenshot and calls onComplete once it has
    // been taken and flashed; ignored while a capture is under way.
    void TakeScreenshot(std::function<void()> onBefore, std::function<void()> onAfter,
                        std::function<void()> onComplete);
    bool isTakingScreenshot() const;
    std::shared_ptr<const Engine::Texture2D> GetScreenshot() const;
    // Opens the share sheet with the last screenshot and an empty text.
    void ShareScreenshot();
    // The share configuration's message with its link; empty without one.
    std::string GetShareMessage() const;

    // The share configuration's time-out: 5 s without a configuration, and
    // for one that is not a number above 0; at most kMaxShareFailedTimeout.
    float shareFailedTimeout() const;
    static float ShareFailedTimeout(const ShareConfigurationData* configuration);

    // The flash: shows the image at alpha 1, fades it out, hides it, then
    // calls the callback. Without an image the callback runs at once.
    void Flash(std::function<void()> callback);
    void ResetFlash();
    // Fades the image's alpha from start to target over `time` seconds (its
    // other channels stay), hiding it when the target is 0; a frame after
    // the fade, and one after the hide, onComplete runs. `delay` is not used.
    Engine::Routine Fade(Engine::Ref<Engine::Image> image, float start, float target, float time, float delay,
                         std::function<void()> onUpdate, std::function<void()> onComplete);
    bool isFlashing() const { return _flashing; }

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    void OnScreenshotTaken(const std::shared_ptr<const Engine::Texture2D>& screenshot);

    Collaborators _collaborators;
    std::function<void()> _onScreenshotComplete;
    bool _isTakingScreenshot = false;
    bool _flashing = false;
    bool _isInitialized = false;
    Engine::RoutineHandle _fade;
    Engine::Subscription _screenshotTaken;
};
