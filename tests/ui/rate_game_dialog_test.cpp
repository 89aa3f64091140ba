// The rating dialogs: stars, the store visit, the close report and the
// reminder flag.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/testing/UiInput.h"
#include "engine/ui/Selectable.h"
#include "player/records/UserData.h"
#include "support/FakeGameController.h"
#include "support/FakeRemoteConfigService.h"
#include "support/FakeTelvar.h"
#include "tests/engine/ui/UiTestScene.h"
#include "ui/GrayScaleUI.h"
#include "ui/RateGameDialog.h"
#include "ui/RateGameStars.h"
#include "ui/RateLaterDialog.h"

namespace rate_game_dialog_test {

namespace {

using Engine::Node;

// Taps through the two rating dialogs and checks what comes out: lit stars, opened store
// addresses, sent events and the reminder flag. In RateScene a tap on a star runs from its button
// through RateGameStarObject to the shared RateGameStars, and a tap on the rate button runs to the
// dialog. The sprite source and the URL opener are process-wide, so RateScene sets them when built
// and its destructor puts them back. Lit stars are recognised by comparing sprite pointers with
// the two sprites here.
const auto kActive = std::make_shared<Engine::Sprite>();
const auto kInactive = std::make_shared<Engine::Sprite>();

struct Player {
    Testing::FakeGameController game;
    Player() {
        game.user = std::make_shared<User>();
        game.Install();
    }
};

// A rating dialog with five stars, each forwarding its press, and a greyed rate button.
struct RateScene {
    UiTest::Scene scene;
    Engine::Testing::UiInput input{scene.driver};
    Player player;
    Testing::FakeTelvar telvar;
    Testing::FakeRemoteConfigService remote;
    std::vector<std::string> opened;
    Engine::Application::UrlOpener previousOpener;
    RateGameDialog* dialog = nullptr;
    RateGameStars* stars = nullptr;
    std::vector<Node*> starNodes;
    Engine::Image* buttonImage = nullptr;

    RateScene() {
        RateGameStars::SetStarSprites([](bool active) { return active ? kActive : kInactive; });
        // The opener captures this scene, so the previous one is kept and restored in the
        // destructor. Left in place, it would write into a destroyed vector on the next opened
        // address.
        previousOpener =
            Engine::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
        // The two addresses differ so that the opened one tells which setting was used; the tests
        // expect the Android one.
        remote.settings["StoreURLSettings"] = {{"_androidStoreUrl", "https://store.example/moorfield"},
                                               {"_iOsstoreUrl", "https://other.example/moorfield"}};
        Node* node = scene.Rect("RateGameDialog", nullptr, {800, 600})->node();
        dialog = node->AddComponent<RateGameDialog>();
        stars = scene.Rect("Stars", node, {500, 100})->node()->AddComponent<RateGameStars>();
        // The star centres lie at -200, -100, 0, 100 and 200. At 100 wide they touch without
        // overlapping, so a tap at a centre hits just one star.
        for (int i = 0; i < 5; ++i) {
            Node* star = scene
                             .Rect("Star" + std::to_string(i + 1), stars->node(), {100, 100},
                                   {-200.0f + 100.0f * i, 0})
                             ->node();
            star->AddComponent<Engine::Image>();
            auto* forward = star->AddComponent<RateGameStarObject>();
            forward->_starContainer.Set(stars);
            Engine::Button* button = star->AddComponent<Engine::Button>();
            subscriptions.push_back(button->onClick.Subscribe([forward] { forward->OnRateStarPressed(); }));
            // The order matters: the position in this list gives the rating, so the star at index
            // 2 lights three stars and sets 3.
            stars->_starImages.emplace_back(star);
            starNodes.push_back(star);
        }
        Node* rate = scene.Rect("Rate", node, {200, 80}, {0, -200})->node();
        buttonImage = rate->AddComponent<Engine::Image>();
        // The button image gets a material of its own, from which Grey() reads the amount: 1 with
        // no rating chosen, 0 once there is one.
        buttonImage->material = std::make_shared<Engine::Material>();
        dialog->_rateButton.Set(rate->AddComponent<Engine::Button>());
        dialog->_rateGameStarsContainer.Set(stars);
        subscriptions.push_back(
            dialog->rateButton()->onClick.Subscribe([this] { dialog->OnRateButtonPressed(); }));
        // Runs last, once the stars and the button are linked. The tests then start from five dark
        // stars, a rating of -1 and a grey button.
        dialog->Setup(false);
    }
    ~RateScene() {
        // A destructor's body runs before the members go, so the opener is replaced while the
        // vector it writes to still exists.
        Engine::Application::SetUrlOpener(previousOpener);
        RateGameStars::SetStarSprites(nullptr);
    }
    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (Node* star : starNodes)
            lit.push_back(star->GetComponent<Engine::Image>()->sprite() == kActive);
        return lit;
    }
    float Grey() const { return buttonImage->material->GetFloat(GrayScaleUI::kAmountProperty); }
    // Keeps the sources of the "RateGame" actions in the order they were sent. A missing field
    // reads as an empty string, so other events are passed over without an error.
    std::vector<std::string> RateSources() const {
        std::vector<std::string> sources;
        for (const auto& event : telvar.sent)
            if (event.name == "action" && event.fields.value("name", "") == "RateGame")
                sources.push_back(event.fields.value("source", ""));
        return sources;
    }

    // Declared last and so destroyed first, while the scene, stars and dialog that the handlers
    // point to still exist.
    std::vector<Engine::Subscription> subscriptions;
};

TEST(RateGameDialogTest, StarsLightUpToThePressedOneAndSetTheRating) {
    RateScene s;
    EXPECT_EQ(s.Lit(), (std::vector<bool>(5, false)));
    EXPECT_EQ(s.stars->currentRating(), -1);
    EXPECT_EQ(s.Grey(), 1.0f);
    s.input.Tap(s.starNodes[2]);
    EXPECT_EQ(s.Lit(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(s.stars->currentRating(), 3);
    EXPECT_EQ(s.Grey(), 0.0f);
    // A lower star takes the rating back: going from 3 to 1 also darkens the second and third
    // stars.
    s.input.Tap(s.starNodes[0]);
    EXPECT_EQ(s.Lit(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(s.stars->currentRating(), 1);
}

TEST(RateGameDialogTest, WithoutAStarTheRateButtonDoesNothing) {
    RateScene s;
    s.input.Tap(s.dialog->rateButton()->node());
    EXPECT_TRUE(s.opened.empty());
    EXPECT_FALSE(s.dialog->isClosed());
    EXPECT_TRUE(RateGameDialog::rateGameReminder());
}

TEST(RateGameDialogTest, EveryRatingGoesToTheStoreAndClearsTheReminder) {
    // Both ends of the scale are tried, since a rating of 1 leads to the store just as a 5 does.
    for (int stars : {1, 5}) {
        RateScene s;
        s.input.Tap(s.starNodes[size_t(stars - 1)]);
        // The tap below ends with the dialog destroyed, which leaves the raw pointer in the scene
        // dangling. The Ref turns null instead and can still be asked.
        const Engine::Ref<RateGameDialog> dialog = s.dialog;
        s.input.Tap(s.dialog->rateButton()->node());
        EXPECT_EQ(s.opened, (std::vector<std::string>{"https://store.example/moorfield"})) << stars;
        EXPECT_EQ(s.RateSources(), (std::vector<std::string>{std::to_string(stars)}));
        EXPECT_FALSE(RateGameDialog::rateGameReminder());
        EXPECT_EQ(dialog.Get(), nullptr);  // closed and gone at the end of the frame
    }
}

TEST(RateGameDialogTest, AMissingStoreSettingStillRatesAndClosesWithoutOpening) {
    RateScene s;
    // Setup has already run with the settings present, so this also shows that the dialog does not
    // hold on to what was there at that time.
    s.remote.settings.clear();
    s.input.Tap(s.starNodes[3]);
    // Called directly rather than tapped: a tap runs the frame to its end and the closed dialog
    // would be gone before the checks below could ask it.
    s.dialog->OnRateButtonPressed();
    EXPECT_TRUE(s.opened.empty());
    EXPECT_FALSE(s.dialog->storeURLSettings().has_value());
    EXPECT_TRUE(s.dialog->isClosed());
    EXPECT_EQ(s.RateSources(), (std::vector<std::string>{"4"}));
}

TEST(RateGameDialogTest, TheCloseButtonReportsTheBackKeyDoesNotAndNeitherClearsTheReminder) {
    {
        // The inner block tears this scene down before the second one installs its own opener,
        // sprites and controller.
        RateScene s;
        s.dialog->OnCloseButtonPressed();
        EXPECT_EQ(s.RateSources(), (std::vector<std::string>{"close"}));
        EXPECT_TRUE(s.dialog->isClosed());
        EXPECT_TRUE(RateGameDialog::rateGameReminder());
    }
    RateScene s;
    s.dialog->HandleBackButtonPressed();
    EXPECT_TRUE(s.RateSources().empty());
    EXPECT_TRUE(s.dialog->isClosed());
    EXPECT_TRUE(RateGameDialog::rateGameReminder());
}

TEST(RateLaterDialogTest, NeverClearsTheReminderAndLaterKeepsIt) {
    struct Case {
        const char* button;
        bool reminder;
    };
    for (const Case c : {Case{"Never", false}, Case{"Later", true}}) {
        UiTest::Scene scene;
        Engine::Testing::UiInput input{scene.driver};
        Player player;
        Node* node = scene.Rect("RateLaterDialog", nullptr, {800, 600})->node();
        // Kept inactive so that the dialog wakes with both buttons linked. Nothing here subscribes
        // to them, so the taps work only through what the dialog hooks up itself.
        node->SetActive(false);
        auto* dialog = node->AddComponent<RateLaterDialog>();
        Node* never = scene.Rect("Never", node, {200, 80}, {-150, 0})->node();
        never->AddComponent<Engine::Image>();
        dialog->_neverButton.Set(never->AddComponent<Engine::Button>());
        Node* later = scene.Rect("Later", node, {200, 80}, {150, 0})->node();
        later->AddComponent<Engine::Image>();
        dialog->_laterButton.Set(later->AddComponent<Engine::Button>());
        node->SetActive(true);
        const Engine::Ref<RateLaterDialog> alive = dialog;
        // One side has to be a std::string; two const char pointers would compare addresses
        // instead of text.
        input.Tap(c.button == std::string("Never") ? never : later);
        EXPECT_EQ(RateGameDialog::rateGameReminder(), c.reminder) << c.button;
        EXPECT_EQ(alive.Get(), nullptr) << c.button;
    }
}

}  // namespace

}  // namespace rate_game_dialog_test
