// Taps on links in a rich text: which links reach the operating system and
// which are refused.

#include "core/ui/LinkOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/RichText.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/UiInput.h"
#include "tests/engine/ui/UiTestScene.h"

namespace link_opener_test {

using namespace Engine;

namespace {

// Builds a label with a link opener and records each address that would go to the operating system
// in opened. The input is built from scene.driver, so scene must be declared before it. The text
// component is added before the opener, which looks for it as soon as it is added.
struct LinkScreen {
    UiTest::Scene scene;
    Testing::UiInput input{scene.driver};
    std::vector<std::string> opened;
    RichText* text = nullptr;
    LinkOpener* opener = nullptr;

    LinkScreen() {
        Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
        LinkOpener::SetDeepLinkSchemes({"MoorField"});
        RectTransform* rect = scene.Rect("Terms", nullptr, {800, 100});
        text = rect->node()->AddComponent<RichText>();
        opener = rect->node()->AddComponent<LinkOpener>();
    }
    ~LinkScreen() {
        // The URL opener and the schemes are global, and the opener captures this object, so both
        // are cleared before it goes away.
        Application::SetUrlOpener(nullptr);
        LinkOpener::SetDeepLinkSchemes({});
    }

    // Shows "Read <link>" and taps the middle of the link's words.
    void TapLink(const std::string& link) {
        text->SetText("Read <link=\"" + link + "\">the terms</link> now");
        // The runs exist only after layout, so the new text has to be laid out before its link can
        // be found.
        scene.Layout();
        const TextLayoutResult& layout = text->layout();
        // A link value of 0 marks a run outside any link. If no run carries a link, the test fails
        // instead of passing without a tap.
        for (const auto& run : layout.runs)
            if (run.style.link != 0) {
                const Vector3 local{run.position.x + run.width / 2, run.position.y, 0};
                const Vector3 screen = RectTransform::Of(text->node())->TransformPoint(local);
                input.Tap(Vector2{screen.x, screen.y});
                return;
            }
        ADD_FAILURE() << "no link run";
    }
};

struct LinkCase {
    const char* link;
    bool opens;
};

// Schemes are compared whole and without regard to case: HTTP opens, and so does the lower-case
// form of the mixed-case deep-link scheme, but one extra letter is enough for a refusal. A leading
// space or a missing scheme is refused too.
const LinkCase kLinkCases[] = {
    {"https://x.test/a", true},      {"HTTP://x.test/b", true},     {"mailto:help@x.test", true},
    {"moorfield://reward/12", true}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
    {"intent://x", false},           {"x.test/no-scheme", false},   {" https://x.test/lead-space", false},
    {"moorfieldx://reward", false},
};

}  // namespace

TEST(LinkOpenerTest, OpensOnlyAllowedSchemesAndLogsEachRefusalOnce) {
    for (const LinkCase& c : kLinkCases) {
        LinkScreen screen;
        // Capturing starts after the screen is built, so the count covers the tap alone.
        Testing::LogCapture log;
        screen.TapLink(c.link);
        if (c.opens) {
            // The address must arrive exactly as written, with its upper-case letters kept.
            EXPECT_EQ(screen.opened, std::vector<std::string>{c.link}) << c.link;
            EXPECT_EQ(log.Count(LogType::Error), 0u) << c.link;
        } else {
            EXPECT_TRUE(screen.opened.empty()) << c.link;
            EXPECT_EQ(log.Count(LogType::Error), 1u) << c.link;
            EXPECT_TRUE(log.Contains(LogType::Error, c.link)) << c.link;
        }
    }
}

TEST(LinkOpenerTest, ATapOutsideAnyLinkOpensNothing) {
    LinkScreen screen;
    screen.text->SetText("Read <link=\"https://x.test/a\">the terms</link>");
    screen.scene.Layout();
    Testing::LogCapture log;
    // The left edge of the label holds "Read ", not the link.
    const Vector3 screenPoint = RectTransform::Of(screen.text->node())->TransformPoint({-395, 30, 0});
    screen.input.Tap(Vector2{screenPoint.x, screenPoint.y});
    EXPECT_TRUE(screen.opened.empty());
    // A tap that hits no link is not a refusal, so nothing is logged either.
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST(LinkOpenerTest, WithoutATextItLogsAndStaysInert) {
    UiTest::Scene scene;
    // The capture has to start before AddComponent, because the missing text is reported while the
    // component is being added.
    Testing::LogCapture log;
    RectTransform* rect = scene.Rect("Plain", nullptr, {100, 100});
    LinkOpener* opener = rect->node()->AddComponent<LinkOpener>();
    EXPECT_EQ(opener->pRichText(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Plain: its text component was not found"));
}

}  // namespace link_opener_test
