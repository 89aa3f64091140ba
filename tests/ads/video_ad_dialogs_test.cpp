// The ad bonus's dialogs: the cap the success dialog writes, the bonus
// timer's slider, and the watch button of the more-time offer that waits for
// a video (its spinner, the availability check and when it starts).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ads/AdsSetUp.h"
#include "ads/ui/VideoAdDialogs.h"
#include "engine/Documents.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "support/FakeAdVideos.h"
#include "tests/ui/ScreenTesting.h"

namespace video_ad_dialogs_test {

namespace {

// The smallest node tree the dialog can work with. Each "$node" value refers to a child's "id",
// not its "name", so an id has to be changed in both places.
constexpr const char* kWithBonus = R"({
  "name": "VideoAdWithBonusConfirmDialog", "id": "dialog",
  "components": [{"$type": "RectTransform"},
    {"$type": "VideoAdWithBonusConfirmDialog", "fields": {
      "_watchButton": {"$node": "watch"}, "_loadingSpinner": {"$node": "spinner"},
      "_durationSlider": {"$node": "slider"}, "_timerText": {"$node": "timer"}}}],
  "children": [
    {"name": "Watch", "id": "watch", "components": [{"$type": "RectTransform"}, {"$type": "Button"}]},
    {"name": "Spinner", "id": "spinner", "components": [{"$type": "RectTransform"}]},
    {"name": "Slider", "id": "slider", "components": [{"$type": "RectTransform"}, {"$type": "Slider"}]},
    {"name": "Timer", "id": "timer", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]})";

TEST(VideoAdDialogsTest, TheSuccessDialogWritesTheCapInWholeRoundedHours) {
    struct Case {
        double capSeconds;
        const char* text;
    };
    // Halves round up and anything unusable becomes zero: 100 minutes is 1.67 hours and gives 2h,
    // 90 minutes is 1.5 and also gives 2h, 20 minutes is 0.33 and gives 0h. Negative and NaN caps
    // give 0h too.
    for (const Case& c : {Case{4 * 3600, "4h"}, Case{100 * 60, "2h"}, Case{90 * 60, "2h"},
                          Case{20 * 60, "0h"}, Case{-5, "0h"}, Case{std::nan(""), "0h"}})
        EXPECT_EQ(VideoAdDialogs::MaxBonusText(c.capSeconds), c.text) << c.capSeconds;
}

// The value is the remaining time divided by the cap, so 3 of 12 hours gives 0.25. A negative
// remainder is held at 0, and a cap of 0 gives 0 instead of a division by zero.
TEST(VideoAdDialogsTest, TheSliderIsFullAtTheCapAndEmptyAtTheEnd) {
    EXPECT_FLOAT_EQ(VideoAdDialogs::SliderValue(12 * 3600, 12 * 3600), 1.0f);
    EXPECT_FLOAT_EQ(VideoAdDialogs::SliderValue(0, 12 * 3600), 0.0f);
    EXPECT_FLOAT_EQ(VideoAdDialogs::SliderValue(3 * 3600, 12 * 3600), 0.25f);
    EXPECT_FLOAT_EQ(VideoAdDialogs::SliderValue(-60, 12 * 3600), 0.0f) << "an end passed but not cleared";
    EXPECT_FLOAT_EQ(VideoAdDialogs::SliderValue(3600, 0), 0.0f) << "no usable cap";
}

// One opened dialog with its surroundings: a frame clock, a fake video source and counters for the
// two callbacks. The callbacks and sources capture this object's address, so it must stay where it
// was built.
struct Offer {
    Engine::Testing::FrameDriver driver;
    Testing::FakeAdVideos ads;
    VideoAdWithBonusConfirmDialog* dialog = nullptr;
    int started = 0, closed = 0;

    explicit Offer(bool available) {
        // The document and component types have to be registered before the blueprint is
        // instantiated, since its "$type" names are looked up then.
        Engine::RegisterDocumentTypes();
        ScreenTest::RegisterTestTypes();
        SetUpAds();
        ads.available = available;
        VideoAdDialogs::Sources& sources = VideoAdDialogs::sources();
        // The sources are shared by the whole process, so they are cleared before being filled,
        // and the destructor clears them again because the mediation lambda points into this
        // object.
        sources = {};
        sources.mediation = [this] { return &ads; };
        sources.maxBonusTimeSeconds = [] { return 12.0 * 3600; };
        // The waits in the tests below are chosen around these five seconds; changing the value
        // means changing them as well.
        sources.waitingPeriodSeconds = [] { return 5; };
        Engine::Node* root =
            Engine::Documents::Instantiate(*ScreenTest::MakeBlueprint("Offer", kWithBonus), nullptr);
        dialog = root->GetComponent<VideoAdWithBonusConfirmDialog>();
    }
    ~Offer() { VideoAdDialogs::sources() = {}; }

    void Open(bool afterRewarded) {
        dialog->Initialize([this] { ++started; }, afterRewarded, [this] { ++closed; });
    }
    bool watchable() const { return dialog->_watchButton.Get()->interactable(); }
    bool spinning() const { return dialog->_loadingSpinner.Get()->activeSelf(); }
    // The time is spread over ten frames so that per-frame code runs several times: Wait(4) steps
    // 0.4 seconds at a time.
    void Wait(double seconds) {
        for (int i = 0; i < 10; ++i)
            driver.StepFrame(seconds / 10);
    }
};

TEST(VideoAdDialogsTest, WithAVideoTheButtonIsReadyAndNothingWaits) {
    Offer offer(true);
    offer.Open(false);
    EXPECT_TRUE(offer.watchable());
    EXPECT_FALSE(offer.spinning());
    EXPECT_FALSE(offer.dialog->isCheckingAvailability());
}

TEST(VideoAdDialogsTest, WithoutAVideoTheButtonWaitsThenGivesUpWaiting) {
    Offer offer(false);
    offer.Open(false);
    EXPECT_FALSE(offer.watchable());
    EXPECT_TRUE(offer.spinning());
    EXPECT_TRUE(offer.dialog->isCheckingAvailability());
    // Four seconds is still inside the five-second period. The two more below make six, which is
    // past it, and the button is released although no video has arrived.
    offer.Wait(4);
    EXPECT_FALSE(offer.watchable());
    offer.Wait(2);
    EXPECT_TRUE(offer.watchable()) << "the press then reaches the mediation";
    EXPECT_FALSE(offer.spinning());
    EXPECT_FALSE(offer.dialog->isCheckingAvailability());
}

TEST(VideoAdDialogsTest, AVideoArrivingStopsTheWaitAndTheEventsValueIsNotTrusted) {
    Offer offer(false);
    offer.Open(false);
    // The fake is made available first and the event then carries false, so the button can become
    // ready only if the dialog asks the mediation again.
    offer.ads.available = true;
    offer.ads.availability.Invoke(false);  // the mediation is asked, not the event
    EXPECT_TRUE(offer.watchable());
    EXPECT_FALSE(offer.dialog->isCheckingAvailability());
}

TEST(VideoAdDialogsTest, AfterARewardTheCheckStartsOnlyOnceAVideoIsClosed) {
    Offer offer(false);
    offer.Open(true);
    EXPECT_FALSE(offer.dialog->isCheckingAvailability());
    // Ten seconds is twice the waiting period, so a check started on opening would have released
    // the button by now. It starts with the close event below, and six seconds then run it out.
    offer.Wait(10);
    EXPECT_FALSE(offer.watchable()) << "no check ran";
    offer.ads.Close();
    EXPECT_TRUE(offer.dialog->isCheckingAvailability());
    offer.Wait(6);
    EXPECT_TRUE(offer.watchable());
}

TEST(VideoAdDialogsTest, WatchingOrClosingRunsItsCallbackOnceAndLetsGoOfTheMediation) {
    for (const bool watch : {true, false}) {
        SCOPED_TRACE(watch);
        Offer offer(false);
        offer.Open(false);
        if (watch)
            offer.dialog->HandleWatchButtonPressed();
        else
            offer.dialog->HandleCloseButtonPress();
        // The extra close press lands on a dialog that has already finished and must change
        // nothing. After watching, started stays 1 and closed stays 0; after closing, closed stays
        // 1.
        offer.dialog->HandleCloseButtonPress();
        EXPECT_EQ(offer.started, watch ? 1 : 0);
        EXPECT_EQ(offer.closed, watch ? 0 : 1);
        EXPECT_FALSE(offer.dialog->isCheckingAvailability());
        // Both subscriptions must be gone, or a later event from the mediation would reach a
        // finished dialog.
        EXPECT_TRUE(offer.ads.availability.empty());
        EXPECT_TRUE(offer.ads.closed.empty());
    }
}

TEST(VideoAdDialogsTest, TheForcedWatchPressesTheButtonOnceItIsReady) {
    Offer offer(false);
    offer.Open(false);
    // Watching may destroy the dialog, so the last check goes through a reference that can report
    // null rather than through the raw pointer.
    const Engine::Ref<VideoAdWithBonusConfirmDialog> dialog(offer.dialog);
    offer.dialog->StartRoutine(offer.dialog->ForceWatchAds());
    // One second is well short of the five-second limit, so the routine is still waiting and has
    // pressed nothing. The video then makes the button ready, and the press follows within 0.2
    // seconds.
    offer.Wait(1);
    EXPECT_EQ(offer.started, 0);
    offer.ads.SetAvailable(true);
    offer.Wait(0.2);
    EXPECT_EQ(offer.started, 1);
    EXPECT_TRUE(dialog.Get() == nullptr || dialog->isClosed());
}

}  // namespace

}  // namespace video_ad_dialogs_test
