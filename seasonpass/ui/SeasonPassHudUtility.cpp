/*
 * Answers questions and does small jobs that the season pass's map button and dialogs share,
 * keeping no state of its own. Settings, claim record, texts, clock and gradient drawing are
 * reached through SeasonPassSources and SeasonPassUiHooks at the moment of the call, and a missing
 * one gives a plain result such as false or a simple tint. The pattern request is a coroutine that
 * waits for the picture source and then draws with what came back.
 */
#include "seasonpass/ui/SeasonPassHudUtility.h"

#include <cctype>
#include <utility>

#include "core/Debug.h"
#include "core/ui/LoadableImageWidget.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "seasonpass/SeasonPassRewards.h"
#include "seasonpass/SeasonPassSources.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

using Moorfield::Core::Debug;

namespace {

// A walk over one track: true at the first milestone the points reach whose reward is not claimed.
bool ReachedAndUnclaimed(const std::vector<MilestoneRewardPtr>& track, int32_t points,
                         Data::Persistence::SeasonPassStatusRepo& record) {
    // RequiredPoints is what a milestone adds to the one before, so the thresholds are running
    // sums: requirements of 10, 20 and 30 are reached at 10, 30 and 60 points, and 30 points reach
    // the first two. The sum is 64-bit to leave room on a long track.
    int64_t required = 0;
    for (const MilestoneRewardPtr& reward : track) {
        if (!reward)
            continue;
        required += reward->RequiredPoints();
        if (points >= required && !record.HasClaimedReward(reward->Id()))
            return true;
    }
    return false;
}

}  // namespace

bool SeasonPassHudUtility::HasUnclaimedRewards(const SeasonPassChallengeSettings* settings) {
    // Holds the running pass's settings for the length of the call, since settings is only a plain
    // pointer to them.
    std::shared_ptr<const SeasonPassChallengeSettings> running;
    if (settings == nullptr) {
        running = SeasonPassSources::Get().Settings();
        settings = running.get();
    }
    const auto record = SeasonPassSources::Get().StatusRepo();
    if (settings == nullptr || !record)
        return false;
    const int32_t points = GetSeasonPassPoints();
    if (ReachedAndUnclaimed(settings->TrackRewards(RewardSettingType::Free), points, *record))
        return true;
    if (!record->hasPremium())
        return false;
    return ReachedAndUnclaimed(settings->TrackRewards(RewardSettingType::Paid), points, *record);
}

void SeasonPassHudUtility::UpdateTimerOnPause(bool paused, std::function<void()> callback) {
    if (paused)
        return;
    const SeasonPassUiHooks& hooks = SeasonPassUiHooks::Get();
    // The starting times are cached on resume whichever clock is in use; only the callback below
    // depends on the server clock.
    if (hooks.cacheProductionStartingTimes)
        hooks.cacheProductionStartingTimes();
    if (!hooks.isUsingUtc || !hooks.isUsingUtc() || !hooks.timeAway)
        return;
    // The callback moves into the closure because the time away may become known after this call
    // has returned.
    hooks.timeAway([callback = std::move(callback)] {
        if (callback)
            callback();
    });
}

void SeasonPassHudUtility::CheckForNull(bool assigned, const char* field, const char* owner) {
    if (!assigned)
        Debug::LogError(std::string(field) + " is null. Please assign " + field + " to " + owner + ".");
}

std::optional<std::string> SeasonPassHudUtility::Text(UiTextKey key) {
    const UILocalizationSettings* texts = SeasonPassUiHooks::Get().Texts();
    if (texts == nullptr)
        return std::nullopt;
    std::string text = texts->Get(key).GetLocalized();
    if (text.empty())
        return std::nullopt;
    return text;
}

bool SeasonPassHudUtility::IsWebPictureAddress(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos || scheme + 3 >= url.size())
        return false;
    std::string name = url.substr(0, scheme);
    // Lower case lets "HTTPS" pass too. The cast matters because tolower is undefined for a
    // negative char.
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name == "http" || name == "https";
}

Engine::Async<std::shared_ptr<const Engine::Sprite>> SeasonPassHudUtility::RequestPicture(std::string url) {
    using Picture = std::shared_ptr<const Engine::Sprite>;
    struct Outcome {
        bool done = false;
        Picture picture;
    };
    const auto& source = ::Features::Dialogs::LoadableImageWidget::pictureSource();
    if (url.empty())
        co_return Picture();
    auto outcome = std::make_shared<Outcome>();
    if (!source) {
        // With no picture source the wait is over at once, and the request ends like a failed one,
        // with the warning.
        outcome->done = true;
    } else {
        // The source gets only a weak hold: if the coroutine is destroyed while it waits, the
        // outcome goes with it and a late answer finds nothing to write to.
        const std::weak_ptr<Outcome> answer = outcome;
        source(
            url,
            [answer](const Picture& picture, const std::string&) {
                if (const auto held = answer.lock()) {
                    held->picture = picture;
                    held->done = true;
                }
            },
            [answer] {
                if (const auto held = answer.lock())
                    held->done = true;
            },
            false);
    }
    // The condition holds a plain pointer: the frame keeps the outcome alive.
    const Outcome* waitedFor = outcome.get();
    co_await Engine::WaitUntil([waitedFor] { return waitedFor->done; });
    if (!outcome->picture)
        Debug::LogWarning("Couldn't download " + url + " image");
    co_return outcome->picture;
}

void SeasonPassHudUtility::ApplyGradient(Engine::Node* background, const SeasonPassGradientLook& look) {
    if (background == nullptr)
        return;
    if (const auto& apply = SeasonPassUiHooks::Get().applyGradient) {
        apply(background, look);
        return;
    }
    if (auto* image = background->GetComponent<Engine::Image>())
        image->color = look.colorA;
}

Engine::Async<> SeasonPassHudUtility::ApplyGradientWithPattern(Engine::Ref<Engine::Node> background,
                                                               std::string patternUrl,
                                                               SeasonPassGradientLook look) {
    // The node can go while the picture is awaited, so the reference is resolved only afterwards.
    // A failed download still draws the look, with a null pattern.
    look.pattern = co_await RequestPicture(std::move(patternUrl));
    ApplyGradient(background.Get(), look);
}

Engine::Color SeasonPassHudUtility::CurrentColor(Engine::Node* background) {
    const auto* image = background != nullptr ? background->GetComponent<Engine::Image>() : nullptr;
    return image != nullptr ? image->color : Engine::Color{1, 1, 1, 1};
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
