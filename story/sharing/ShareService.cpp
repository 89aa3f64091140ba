/*
 * Takes screenshots through the Sharing collaborator and reports each one after a flash. SetUp
 * supplies the collaborators and Initialize subscribes to the pictures, so both must come before
 * the first TakeScreenshot. A request stores its completion; Sharing's event then starts Flash,
 * and the end of the fade calls the completion.
 */
#include "story/sharing/ShareService.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/BugSnagHelper.h"
#include "data/records/FeatureConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "platform/ports/NativeSharingUtils.h"

void ShareService::SetUp(Collaborators collaborators) {
    // Compared before the move overwrites the old collaborators. Initialize drops a waiting
    // completion, so it runs again only when Sharing itself changed; new texts or configuration
    // leave a capture under way alone.
    const bool sameSharing = collaborators.sharing == _collaborators.sharing;
    _collaborators = std::move(collaborators);
    if (_isInitialized && !sameSharing)
        Initialize();
}

void ShareService::Initialize() {
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb("[Service] Initializing ShareService");
    _onScreenshotComplete = nullptr;
    _isTakingScreenshot = false;
    // Dropped even when there is no new Sharing, so the old one is no longer heard.
    _screenshotTaken = {};
    if (Sharing* sharing = _collaborators.sharing) {
        Engine::Ref<ShareService> self(this);
        _screenshotTaken = sharing->OnScreenshotTaken().Subscribe(
            [self](std::shared_ptr<const Engine::Texture2D> screenshot) {
                if (ShareService* service = self.Get())
                    service->OnScreenshotTaken(screenshot);
            });
    }
    _isInitialized = true;
}

void ShareService::OnDestroy() {
    _screenshotTaken = {};
}

bool ShareService::isTakingScreenshot() const {
    if (!_isTakingScreenshot)
        return false;
    const Sharing* sharing = _collaborators.sharing;
    // The flag alone is not enough: if Sharing stops without delivering a picture, the flag stays
    // set, yet this answers false and the next request can go ahead.
    return _flashing || (sharing != nullptr && sharing->isTakingScreenshot());
}

void ShareService::TakeScreenshot(std::function<void()> onBefore, std::function<void()> onAfter,
                                  std::function<void()> onComplete) {
    // A refused request runs none of its callbacks; ShareButton relies on its time-out for that
    // case.
    if (isTakingScreenshot())
        return;
    Sharing* sharing = _collaborators.sharing;
    if (sharing == nullptr)
        return;
    // Stored before Sharing is asked, so the completion is in place whenever the picture arrives.
    _onScreenshotComplete = std::move(onComplete);
    _isTakingScreenshot = true;
    sharing->TakeScreenshot(std::move(onBefore), std::move(onAfter));
}

// The texture is not kept here: GetScreenshot reads it from Sharing when the dialog is filled.
void ShareService::OnScreenshotTaken(const std::shared_ptr<const Engine::Texture2D>&) {
    Engine::Ref<ShareService> self(this);
    Flash([self] {
        ShareService* service = self.Get();
        if (service == nullptr)
            return;
        // Cleared before the completion runs, so that the completion may ask for another picture.
        service->_isTakingScreenshot = false;
        // A completion is called once: a later screenshot has its own.
        if (auto complete = std::move(service->_onScreenshotComplete))
            complete();
    });
}

std::shared_ptr<const Engine::Texture2D> ShareService::GetScreenshot() const {
    const Sharing* sharing = _collaborators.sharing;
    return sharing != nullptr ? sharing->screenshot() : nullptr;
}

void ShareService::ShareScreenshot() {
    if (Sharing* sharing = _collaborators.sharing)
        sharing->OpenNativeShareDialog("");
}

std::string ShareService::GetShareMessage() const {
    const ShareConfigurationData* configuration =
        _collaborators.configuration ? _collaborators.configuration() : nullptr;
    return configuration != nullptr ? configuration->embeddedMessage() : std::string();
}

float ShareService::ShareFailedTimeout(const ShareConfigurationData* configuration) {
    if (configuration == nullptr)
        return kDefaultShareFailedTimeout;
    const float seconds = configuration->shareFailedTimeout();
    // Zero, negative and NaN values give the default. The finite test matters for infinity, which
    // would otherwise pass and be cut to the maximum.
    if (!(std::isfinite(seconds) && seconds > 0))
        return kDefaultShareFailedTimeout;
    return std::min(seconds, kMaxShareFailedTimeout);
}

float ShareService::shareFailedTimeout() const {
    return ShareFailedTimeout(_collaborators.configuration ? _collaborators.configuration() : nullptr);
}

void ShareService::ResetFlash() {
    Engine::Image* flash = _flash.Get();
    if (flash == nullptr)
        return;
    // Opaque again while hidden, ready for the next flash.
    flash->color.a = 1;
    flash->node()->SetActive(false);
}

void ShareService::Flash(std::function<void()> callback) {
    // A fade stopped here never reaches its end, so its callback does not run.
    if (_fade)
        StopRoutine(_fade);
    Engine::Image* flash = _flash.Get();
    // Without a flash image the callback runs at once, inside this call.
    if (flash == nullptr) {
        _flashing = false;
        if (callback)
            callback();
        return;
    }
    ResetFlash();
    flash->node()->SetActive(true);
    _flashing = true;
    Engine::Ref<ShareService> self(this);
    // The callback runs even if the service has gone, so it must check its own references, as the
    // one from OnScreenshotTaken does.
    _fade = StartRoutine(Fade(Engine::Ref<Engine::Image>(flash), 1, 0, kFlashSeconds, 0, nullptr,
                              [self, callback = std::move(callback)] {
                                  if (ShareService* service = self.Get())
                                      service->_flashing = false;
                                  if (callback)
                                      callback();
                              }));
}

Engine::Routine ShareService::Fade(Engine::Ref<Engine::Image> image, float start, float target, float time,
                                   float /*delay*/, std::function<void()> onUpdate,
                                   std::function<void()> onComplete) {
    const auto setAlpha = [&image](float alpha) {
        if (Engine::Image* shown = image.Get())
            shown->color.a = alpha;
    };
    // Unscaled frame time, so a paused game still ends its flash; the elapsed
    // time is not capped at one second, so a fade of any length ends.
    double elapsed = 0;
    // A zero, negative or non-finite time skips the loop and goes straight to the target.
    const double length = std::isfinite(time) && time > 0 ? time : 0;
    // Frame times add up in binary fractions: a nanosecond of slack keeps
    // thirty frames of 1/60 s from falling short of half a second.
    while (elapsed < length - 1e-9) {
        // Linear: from 1 to 0 over 0.5 s, at 0.125 s the alpha is 1 - 0.25 = 0.75. Time is added
        // afterwards, so the first frame shows the start value.
        setAlpha(start + (target - start) * float(std::clamp(elapsed / length, 0.0, 1.0)));
        elapsed += std::max(0.0, Engine::Time::unscaledDeltaTime());
        if (onUpdate)
            onUpdate();
        co_yield nullptr;
    }
    setAlpha(target);
    co_yield nullptr;
    // Only a fade to nothing switches the image off, one frame after the target alpha was set; the
    // completion follows a frame later.
    if (target == 0)
        if (Engine::Image* shown = image.Get())
            shown->node()->SetActive(false);
    co_yield nullptr;
    if (onComplete)
        onComplete();
}

void ShareService::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        // Only the flash image comes from the blueprint; the collaborators arrive through SetUp.
        Fields::Register<ShareService, Engine::SerializableComponent>(
            "ShareService", {Fields::Field("_flash", &ShareService::_flash)});
        return true;
    }();
    (void)once;
}
