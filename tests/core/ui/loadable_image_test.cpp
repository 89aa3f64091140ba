// The downloaded-picture widget against a scripted picture source.

#include "core/ui/LoadableImageWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/testing/LogCapture.h"
#include "tests/engine/ui/UiTestScene.h"

namespace loadable_image_test {

using namespace Engine;
using Features::Dialogs::LoadableImageWidget;

namespace {

// One captured call to the picture source. Nothing is answered until a test invokes success or
// error itself, so the test decides when a reply comes, in what order, and even whether it comes
// after the widget has gone.
struct Request {
    std::string url;
    std::function<void(const LoadableImageWidget::Picture&, const std::string&)> success;
    std::function<void()> error;
    bool fromCache;
};

struct PictureScreen {
    UiTest::Scene scene;
    std::vector<Request> requests;
    LoadableImageWidget* widget = nullptr;
    Image* image = nullptr;
    Node* loading = nullptr;
    int loaded = 0, errors = 0;

    PictureScreen() {
        // The source is static and shared, so this assignment reaches the widget without being
        // passed to it. The lambda holds this fixture's address, which is why the destructor must
        // put nullptr back.
        LoadableImageWidget::pictureSource() = [this](const std::string& url, auto success, auto error,
                                                      bool cache) {
            requests.push_back({url, std::move(success), std::move(error), cache});
        };
        RectTransform* rect = scene.Rect("Prize", nullptr, {200, 200});
        image = rect->node()->AddComponent<Image>();
        widget = rect->node()->AddComponent<LoadableImageWidget>();
        widget->_loadableImage = image;
        loading = Node::Create("Spinner", rect->node());
        // Starting inactive matters: finding the spinner active after Initialize then proves that
        // the widget switched it on.
        loading->SetActive(false);
        widget->_loadingEffect = loading;
    }
    ~PictureScreen() { LoadableImageWidget::pictureSource() = nullptr; }

    void Initialize(const std::string& url, bool hide = true) {
        widget->Initialize(
            url, [this](Image*, const LoadableImageWidget::Picture&, const std::string&) { ++loaded; },
            [this] { ++errors; }, hide);
    }
};

}  // namespace

TEST(LoadableImageWidgetTest, ShowsThePictureWhenItArrives) {
    PictureScreen s;
    s.Initialize("https://cdn.test/prize.png");
    ASSERT_EQ(s.requests.size(), 1u);
    EXPECT_TRUE(s.requests[0].fromCache);
    // While the request is open the image stays disabled and the spinner runs; the reply below
    // swaps the two.
    EXPECT_FALSE(s.image->enabled());
    EXPECT_TRUE(s.loading->activeSelf());
    auto picture = std::make_shared<Sprite>();
    s.requests[0].success(picture, "https://cdn.test/prize.png");
    EXPECT_EQ(s.image->sprite(), picture);
    EXPECT_TRUE(s.image->enabled());
    EXPECT_FALSE(s.loading->activeSelf());
    EXPECT_EQ(s.loaded, 1);
    EXPECT_EQ(s.errors, 0);
}

// The three rows end alike: widget node and spinner inactive, one error callback, no loaded
// callback. They differ in whether a request is made and whether an error is logged.
TEST(LoadableImageWidgetTest, FailuresDeactivateTheWidgetAndCallBack) {
    struct Case {
        const char* name;
        std::string url;
        bool source;
        bool failRequest;
        size_t requests;
    };
    const Case cases[] = {
        {"empty URL: no request", "", true, false, 0},
        {"the download fails", "https://cdn.test/x.png", true, true, 1},
        {"no picture source", "https://cdn.test/x.png", false, false, 0},
    };
    for (const Case& c : cases) {
        PictureScreen s;
        Testing::LogCapture log;
        if (!c.source)
            LoadableImageWidget::pictureSource() = nullptr;
        s.Initialize(c.url);
        EXPECT_EQ(s.requests.size(), c.requests) << c.name;
        if (c.failRequest)
            s.requests[0].error();
        EXPECT_FALSE(s.widget->node()->activeSelf()) << c.name;
        EXPECT_FALSE(s.loading->activeSelf()) << c.name;
        EXPECT_EQ(s.errors, 1) << c.name;
        EXPECT_EQ(s.loaded, 0) << c.name;
        // Just the missing source is logged as an error; an empty URL or a failed download is
        // reported through the callback alone.
        EXPECT_EQ(log.Count(LogType::Error), c.source ? 0u : 1u) << c.name;
    }
}

TEST(LoadableImageWidgetTest, LateRepliesAreDropped) {
    PictureScreen s;
    s.Initialize("https://cdn.test/old.png", false);
    // The second Initialize supersedes the first, so requests[0] is now out of date and
    // requests[1] is the current one.
    s.Initialize("https://cdn.test/new.png", false);
    auto stale = std::make_shared<Sprite>();
    s.requests[0].success(stale, "https://cdn.test/old.png");
    EXPECT_EQ(s.image->sprite(), nullptr);
    EXPECT_EQ(s.loaded, 0);

    Node::Destroy(s.widget->node());
    // Destruction is carried out by the frame step. After it the stored callbacks outlive the
    // widget, and calling both must neither touch it nor reach the test's counters.
    s.scene.driver.Step();
    s.requests[1].success(std::make_shared<Sprite>(), "https://cdn.test/new.png");
    s.requests[1].error();
    EXPECT_EQ(s.loaded, 0);
    EXPECT_EQ(s.errors, 0);
}

}  // namespace loadable_image_test
