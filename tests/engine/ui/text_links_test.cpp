// Link stretches of rich text: parsed out of the shown text and found by point.

#include "engine/ui/TextLinks.h"

#include <gtest/gtest.h>

#include "engine/RichText.h"
#include "tests/engine/ui/UiTestScene.h"

namespace text_links_test {

using namespace Engine;

TEST(TextLinksTest, LinksAreHiddenTagsFoundUnderTheirWords) {
    UiTest::Scene scene;
    RectTransform* rect = scene.Rect("Label", nullptr, {1000, 100});
    auto* text = rect->node()->AddComponent<RichText>();
    text->SetText("See <link=\"a\">one</link> or <link=b><b>two</b></link>.");
    const TextLayoutResult& layout = text->layout();
    EXPECT_EQ(layout.text, "See one or two.");
    ASSERT_EQ(layout.links.size(), 2u);
    // Fixed metrics: 18 units a character at size 36, from x = -500, baseline 36 below the top (50).
    EXPECT_EQ(TextLinks::FindLinkAt(*text, {-500 + 18 * 5, 30}), "a");
    EXPECT_EQ(TextLinks::FindLinkAt(*text, {-500 + 18 * 12, 30}), "b");
    EXPECT_EQ(TextLinks::FindLinkAt(*text, {-500 + 18 * 1, 30}), std::nullopt);
    EXPECT_EQ(TextLinks::FindLinkAt(*text, {-500 + 18 * 5, -40}), std::nullopt);
    text->SetRichText(false);
    EXPECT_EQ(TextLinks::FindLinkAt(*text, {-500 + 18 * 5, 30}), std::nullopt);
}

}  // namespace text_links_test
