// The fill bars: the plain bar, the two bars with a full look, and the
// download bar of the start-up.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/testing/LogCapture.h"
#include "tests/engine/ui/UiTestScene.h"
#include "ui/ImageLoadingBar.h"
#include "ui/ProgressBar.h"

namespace progress_bar_test {

namespace {

using Engine::Image;
using Engine::Node;
using Engine::RichText;

// Checks the fill bars by driving them in a small UI scene and reading back the fill's size,
// sprite, colour or texts. BarScene owns a 200 by 20 fill image, and its Make puts a bar of the
// wanted type over it. LoadingScene wraps a BarScene and adds three texts for the download bar.
// Progress goes in through the bar's setters and comes out as the width of the fill's rect, or as
// fillAmount for an unsliced loading bar.
struct BarScene {
    UiTest::Scene scene;
    Engine::RectTransform* fill = scene.Rect("Fill", nullptr, {200, 20});
    Image* image = fill->node()->AddComponent<Image>();

    // A bar of type T on its own node over the fill image, set up by `setup` before it wakes.
    template <class T, class Setup>
    T* Make(Setup setup) {
        Node* node = Node::Create("Bar", scene.root);
        // Adding a component to an active node wakes it at once, and a bar that wakes without its
        // image logs an exception. The node therefore stays inactive until the image and the
        // caller's settings are in place.
        node->SetActive(false);
        T* bar = node->AddComponent<T>();
        bar->progressBar.Set(image);
        setup(*bar);
        node->SetActive(true);
        return bar;
    }
    float width() const { return fill->rect().width; }
    float height() const { return fill->rect().height; }
};

TEST(ProgressBarTest, ProgressIsClampedAndSizesTheImage) {
    struct Case {
        float set;
        float stored;
        float width;
    };
    // The width is the stored value times 200, so 0.25 gives 50. Values outside 0 to 1 are
    // clamped, and NAN is stored as 0 rather than passed on to the rect.
    const Case cases[] = {{-0.5f, 0, 0}, {0.25f, 0.25f, 50}, {1.7f, 1, 200}, {NAN, 0, 0}};
    for (const Case& c : cases) {
        BarScene s;
        ProgressBar* bar = s.Make<ProgressBar>([](ProgressBar&) {});
        EXPECT_EQ(bar->progress(), 0.0f);
        bar->SetProgress(c.set);
        EXPECT_EQ(bar->progress(), c.stored) << c.set;
        EXPECT_NEAR(s.width(), c.width, 1e-3) << c.set;
        EXPECT_NEAR(s.height(), 20, 1e-3) << c.set;
    }
}

TEST(ProgressBarTest, TheSameValueAgainChangesNothing) {
    BarScene s;
    ProgressBar* bar = s.Make<ProgressBar>([](ProgressBar&) {});
    bar->SetProgress(0.5f);
    // Resizes the fill behind the bar's back, so that a repeated write would show: applying 0.5
    // again would bring the width to 100, but it stays 10. The later 0.6 gives 0.6 x 200 = 120, so
    // the full width does not come from the current rect.
    s.fill->SetSizeDelta({10, 10});
    bar->SetProgress(0.5f);
    EXPECT_NEAR(s.width(), 10, 1e-3);
    bar->SetProgress(0.6f);
    EXPECT_NEAR(s.width(), 120, 1e-3);
}

TEST(ProgressBarTest, ALowBarShrinksInHeightOnlyWithVerticalShrink) {
    struct Case {
        bool shrink;
        float progress;
        float height;
    };
    // At 0.1, below minProgressValue of 0.2, the height drops to 0.6 of 20, which is 12. Above
    // that value, or with verticalShrink off, it stays 20.
    const Case cases[] = {{true, 0.1f, 20 * 0.6f}, {true, 0.3f, 20}, {false, 0.1f, 20}};
    for (const Case& c : cases) {
        BarScene s;
        ProgressBar* bar = s.Make<ProgressBar>([&](ProgressBar& b) {
            b.minProgressValue = 0.2f;
            b.shrinkFactor = 0.5f;
            b.verticalShrink = c.shrink;
        });
        bar->SetProgress(c.progress);
        EXPECT_NEAR(s.height(), c.height, 1e-3) << c.shrink << " " << c.progress;
    }
}

TEST(ProgressBarTest, ABarWithoutItsImageFailsAtCreation) {
    UiTest::Scene scene;
    Engine::Testing::LogCapture log;
    // The node is active here, so the bar wakes inside AddComponent, before an image could be set.
    // The exception reaches the test through the log.
    Node::Create("Bar", scene.root)->AddComponent<ProgressBar>();
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "progressBar Image must be set in the inspector"));
}

TEST(ProgressBarTest, ThePositionAtTRunsAlongTheFullWidth) {
    BarScene s;
    s.fill->SetPivot({0, 0.5f});  // grows from its left end, which sits at the screen's centre
    ProgressBar* bar = s.Make<ProgressBar>([](ProgressBar&) {});
    bar->SetProgress(0.5f);
    // The fill starts at x 540 and is 200 wide when full, so 0.5 lies at 540 + 100 = 640. Measured
    // along the half-filled bar it would be 590.
    UiTest::ExpectNear(bar->GetPositionAtT(0), {540, 960, 0});
    UiTest::ExpectNear(bar->GetPositionAtT(0.5f), {640, 960, 0});
    UiTest::ExpectNear(bar->GetPositionAtT(1), {740, 960, 0});
}

TEST(ProgressBarTest, TheBusinessBarShowsTheFullLookFromItsThreshold) {
    const auto full = std::make_shared<Engine::Sprite>();
    const auto normal = std::make_shared<Engine::Sprite>();
    struct Case {
        float progress;
        bool full;
    };
    for (const Case c : {Case{1, true}, Case{0.99f, false}}) {
        BarScene s;
        Image* tab = s.scene.Rect("Tab", nullptr, {10, 10})->node()->AddComponent<Image>();
        // A tint that is neither white nor opaque lets the test tell the white of the full look
        // from the image's own colour, which has to survive below the threshold. It is set before
        // the bar wakes.
        s.image->color = {1, 0, 0, 0.5f};
        auto* bar = s.Make<BusinessProgressBar>([&](BusinessProgressBar& b) {
            b.progressBarMaxCustomers = full;
            b.progressBarDefaultSprite = normal;
            b.customerMaxTab.Set(tab);
        });
        bar->SetProgress(c.progress);
        EXPECT_EQ(s.image->sprite(), c.full ? full : normal) << c.progress;
        EXPECT_EQ(tab->enabled(), c.full) << c.progress;
        const Engine::Color colour = c.full ? Engine::Color::White() : Engine::Color{1, 0, 0, 0.5f};
        EXPECT_EQ(s.image->color, colour) << c.progress;
    }
}

TEST(ProgressBarTest, TheRepeaterBarShowsItsShardAmountInTheShortForm) {
    BarScene s;
    RichText* amount = s.scene.Rect("Amount", nullptr, {10, 10})->node()->AddComponent<RichText>();
    auto* bar = s.Make<RepeaterProgressBar>([&](RepeaterProgressBar& b) {
        b.maxShards = 1;
        b.shardsAmountText.Set(amount);
    });
    bar->SetShardAmount(950);
    EXPECT_EQ(amount->text(), "950");
    bar->SetShardAmount(NAN);  // logged, the old text stays
    EXPECT_EQ(amount->text(), "950");
}

struct LoadingScene {
    // Has to stay the first member: the text fields below are initialised by Text(), which already
    // uses this scene, and members are initialised in the order of their declaration.
    BarScene bars;
    RichText* percent = Text("Percent");
    RichText* file = Text("File");
    RichText* alt = Text("Alt");
    ImageLoadingBar* bar = nullptr;

    explicit LoadingScene(bool sliced) {
        bars.image->SetType(Image::Type::Filled);
        Node* node = Node::Create("Loading", bars.scene.root);
        node->SetActive(false);
        bar = node->AddComponent<ImageLoadingBar>();
        bar->loadingImage.Set(bars.image);
        bar->loadingPercentageText.Set(percent);
        bar->fileProgressText.Set(file);
        bar->altText.Set(alt);
        bar->isUsingSlicedFillImage = sliced;
        node->SetActive(true);
    }
    RichText* Text(const std::string& name) {
        return bars.scene.Rect(name, nullptr, {100, 20})->node()->AddComponent<RichText>();
    }
};

TEST(LoadingBarTest, ThePercentageRoundsHalfToEven) {
    struct Case {
        float amount;
        const char* percent;
    };
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties: they go to the even
    // neighbours 12 and 38, where rounding half up would give 13 and 38.
    const Case cases[] = {{0.125f, "12%"}, {0.375f, "38%"}, {1.4f, "100%"}, {-1, "0%"}, {NAN, "0%"}};
    LoadingScene s(false);
    EXPECT_EQ(s.percent->text(), "0%");
    for (const Case& c : cases) {
        s.bar->SetProgressBar(c.amount, "Eating");
        EXPECT_EQ(s.percent->text(), c.percent) << c.amount;
        EXPECT_EQ(s.alt->text(), "Eating");
    }
    // Leaving out the second argument clears the text that the loop left at "Eating".
    s.bar->SetProgressBar(0.5f);
    EXPECT_EQ(s.alt->text(), "");
    EXPECT_FLOAT_EQ(s.bars.image->fillAmount(), 0.5f);
}

TEST(LoadingBarTest, ASlicedImageWidensInsteadOfFilling) {
    LoadingScene s(true);
    s.bar->SetProgressBar(0.25f);
    EXPECT_NEAR(s.bars.width(), 50, 1e-3);
    // Clamped like the plain bar: 3 counts as 1 and gives the full 200.
    s.bar->SetProgressBar(3);
    EXPECT_NEAR(s.bars.width(), 200, 1e-3);
}

TEST(LoadingBarTest, TheFileTextShowsMegabytesOfTheTotal) {
    LoadingScene s(false);
    // A megabyte is 1,000,000 bytes here, so the total reads 4.00; with 1,048,576 it would read
    // 3.81.
    s.bar->Initialize(4'000'000);
    s.bar->SetFileProgress(1'000'000);
    EXPECT_EQ(s.file->text(), "1.00/4.00 MB");
    EXPECT_TRUE(s.file->node()->activeSelf());
    EXPECT_EQ(s.percent->text(), "25%");
    s.bar->SetFileProgressFull();
    EXPECT_EQ(s.percent->text(), "100%");
}

TEST(LoadingBarTest, ATotalOfNothingHidesTheFileTextAndFullShowsAHundred) {
    LoadingScene s(false);
    s.bar->Initialize(0);
    EXPECT_FALSE(s.file->node()->activeSelf());
    EXPECT_EQ(s.percent->text(), "0%");
    // With a total of 0 there is no share to work out, yet full still has to read 100%, and the
    // file text has to stay hidden.
    s.bar->SetFileProgressFull();
    EXPECT_EQ(s.percent->text(), "100%");
    EXPECT_FALSE(s.file->node()->activeSelf());
}

}  // namespace

}  // namespace progress_bar_test
