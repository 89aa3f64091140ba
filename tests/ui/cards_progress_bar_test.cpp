// The card progress bar: its looks by mode and count, the slider, and the
// check of unassigned parts.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Slider.h"
#include "support/FakeDataManager.h"
#include "tests/engine/ui/UiTestScene.h"
#include "ui/CardsProgressBar.h"
#include "ui/UiTexts.h"
#include "ui/WidgetTexts.h"

namespace cards_progress_bar_test {

namespace {

using Engine::Node;
using Mode = CardsProgressBar::BarMode;

// Paired by index with the refs array in CardsScene, so both lists must keep the same order and
// length. A swapped pair would put an image under the wrong name in the expected sets.
const char* const kImages[] = {"progressBacking",
                               "levelNumberBacking",
                               "fillBacking",
                               "progressBackingMax",
                               "levelNumberBackingMax",
                               "fillBackingMax",
                               "shardBacking",
                               "shardIcon",
                               "progressBackingMaxLevel",
                               "levelNumberBackingMaxLevel"};

// A progress bar with its parts assigned, plus direct pointers to them, so that tests can see what
// an update changed without going through the bar.
struct CardsScene {
    UiTest::Scene scene;
    CardsProgressBar* bar = nullptr;
    std::map<std::string, Engine::Image*> images;
    Engine::RichText* level = nullptr;
    Engine::RichText* count = nullptr;
    Engine::Slider* slider = nullptr;

    CardsScene() {
        Node* node = scene.Rect("Cards", nullptr, {400, 60})->node();
        bar = node->AddComponent<CardsProgressBar>();
        CardsProgressBar::ImageRef* refs[] = {&bar->progressBacking,
                                              &bar->levelNumberBacking,
                                              &bar->fillBacking,
                                              &bar->progressBackingMax,
                                              &bar->levelNumberBackingMax,
                                              &bar->fillBackingMax,
                                              &bar->shardBacking,
                                              &bar->shardIcon,
                                              &bar->progressBackingMaxLevel,
                                              &bar->levelNumberBackingMaxLevel};
        for (size_t i = 0; i < std::size(kImages); ++i) {
            Engine::Image* image =
                scene.Rect(kImages[i], node, {400, 60})->node()->AddComponent<Engine::Image>();
            // The image is wired into the bar and filed under its name in the same pass, which
            // ties the names used by the tests to the bar's fields.
            refs[i]->Set(image);
            images[kImages[i]] = image;
        }
        level = scene.Rect("Level", node, {60, 60})->node()->AddComponent<Engine::RichText>();
        count = scene.Rect("Count", node, {100, 60})->node()->AddComponent<Engine::RichText>();
        slider = scene.Rect("Slider", node, {400, 60})->node()->AddComponent<Engine::Slider>();
        bar->levelText.Set(level);
        bar->cardCountText.Set(count);
        bar->cardCountProgressBar.Set(slider);
        // Called last, when the images, both texts and the slider are assigned.
        bar->Setup();
    }
    // An image counts as shown only if its node is active and the component is enabled, so the bar
    // may hide a part either way. Only the node's own flag is read, not those of its parents. The
    // set makes comparisons independent of order.
    std::set<std::string> Shown() const {
        std::set<std::string> shown;
        for (const auto& [name, image] : images)
            if (image->node()->activeSelf() && image->enabled())
                shown.insert(name);
        return shown;
    }
};

TEST(CardsProgressBarTest, EachModeAndCountShowsItsLook) {
    using Names = std::set<std::string>;
    struct Case {
        Mode mode;
        int count, required;
        Names shown;
        // Name of the image whose rectangle the slider must be filling; it changes together with
        // the look.
        std::string fill;
        std::string text;
    };
    // Once the count reaches the requirement, the two modes share one look: 5 of 5 in shard mode
    // shows the same three images as 10 of 10 in level mode, without the shard icon.
    const Case cases[] = {
        {Mode::LevelNumber,
         3,
         10,
         {"progressBacking", "levelNumberBacking", "fillBacking"},
         "fillBacking",
         "3/10"},
        {Mode::LevelNumber,
         10,
         10,
         {"progressBackingMax", "levelNumberBackingMax", "fillBackingMax"},
         "fillBackingMax",
         "10/10"},
        {Mode::ShardIcon, 2, 5, {"shardBacking", "shardIcon", "fillBacking"}, "fillBacking", "2/5"},
        {Mode::ShardIcon,
         5,
         5,
         {"progressBackingMax", "levelNumberBackingMax", "fillBackingMax"},
         "fillBackingMax",
         "5/5"},
    };
    const auto sprite = std::make_shared<Engine::Sprite>();
    for (const Case& c : cases) {
        CardsScene s;
        // The level is 7 and the owned count 99, which must not appear while there is a
        // requirement. The slider's 0.4 is passed separately and is not derived from the counts,
        // so the row with 3/10 expects 0.4 too.
        s.bar->UpdateCardCountProgressBar(c.mode, 7, 99, c.count, c.required, 0.4f, false, sprite);
        EXPECT_EQ(s.Shown(), c.shown) << c.text;
        EXPECT_EQ(s.count->text(), c.text);
        EXPECT_EQ(s.level->text(), "7");
        EXPECT_EQ(s.slider->fillRect(), s.images[c.fill]->rectTransform()) << c.text;
        EXPECT_FLOAT_EQ(s.slider->value(), 0.4f);
        // The level number gives way only to a visible shard icon, so at 5/5 in shard mode it is
        // active again.
        EXPECT_EQ(s.level->node()->activeSelf(), c.shown.count("shardIcon") == 0) << c.text;
        // The sprite follows the mode and not the visibility: it is assigned even in the 5/5 row,
        // where the icon is hidden.
        EXPECT_EQ(s.images["shardIcon"]->sprite(), c.mode == Mode::ShardIcon ? sprite : nullptr);
    }
}

TEST(CardsProgressBarTest, NoRequirementShowsTheOwnedCountOrTheMaxTextAndTheMaximumLookOnlyWhenAsked) {
    // Provides the texts from which the maximum label is looked up in the second half of the test.
    Testing::FakeDataManager data;
    data.texts = UILocalizationSettings();
    {
        CardsScene s;
        const auto before = s.Shown();
        // With a requirement of 0 the text is the owned count, "42", and not "0/0". The progress
        // of 1.5 is limited to 1.
        s.bar->UpdateCardCountProgressBar(Mode::LevelNumber, 9, 42, 0, 0, 1.5f, false, nullptr);
        EXPECT_EQ(s.count->text(), "42");
        EXPECT_EQ(s.Shown(), before);  // no look is applied
        EXPECT_FLOAT_EQ(s.slider->value(), 1.0f);
    }
    CardsScene s;
    // The flag now asks for the maximum look, so the text is the maximum label instead of 42. A
    // progress that is not a number must end as 0 on the slider.
    s.bar->UpdateCardCountProgressBar(Mode::LevelNumber, 9, 42, 0, 0, NAN, true, nullptr);
    EXPECT_EQ(s.count->text(), WidgetTexts::Get(UiTexts::max));
    // The fill is the one the full look uses, but the two backings are separate images kept for
    // the maximum level.
    EXPECT_EQ(s.Shown(), (std::set<std::string>{"fillBackingMax", "progressBackingMaxLevel",
                                                "levelNumberBackingMaxLevel"}));
    EXPECT_FLOAT_EQ(s.slider->value(), 0.0f);
}

TEST(CardsProgressBarTest, AnUnknownModeIsAnArgumentErrorAndMissingPartsAreReported) {
    CardsScene s;
    // Mode(5) is a value the switch of looks does not know; it must be refused with an exception
    // and not drawn as some other mode.
    EXPECT_THROW(s.bar->UpdateCardCountProgressBar(Mode(5), 1, 1, 1, 1, 0, false, nullptr),
                 std::invalid_argument);

    Engine::Testing::LogCapture log;
    // A bar without any part assigned, used both for the report and for the update further down.
    auto* empty = s.scene.Rect("Empty", nullptr, {10, 10})->node()->AddComponent<CardsProgressBar>();
    empty->EverythingIsAssignedCheck("CardView");
    size_t reports = 0;
    for (const auto& entry : log.entries())
        reports += entry.message.find("Object name: CardView.") != std::string::npos;
    EXPECT_EQ(reports, 13u);  // ten images, two texts and the slider
    // The call passes if it returns: with no part assigned, the update has to skip each one
    // instead of dereferencing null.
    empty->UpdateCardCountProgressBar(Mode::LevelNumber, 1, 1, 1, 2, 0.5f, false,
                                      nullptr);  // nothing to touch
    empty->ToggleProgressBar(false);
    // Toggling switches the bar's own node, which works without assigned parts.
    EXPECT_FALSE(empty->node()->activeSelf());
}

}  // namespace

}  // namespace cards_progress_bar_test
