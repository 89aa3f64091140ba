// The text model with the fixed-advance metrics (10 wide and 25 tall per line
// at size 20): rich-text tags, wrapping, alignment, overflow and auto-sizing.

#include <memory>

#include "engine/RichText.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiTestScene.h"

namespace text_test {

using namespace Engine;
using UiTest::ExpectRect;

namespace {

// One row of the tag table. lastSize and lastBold are checked on the final span alone, so a row
// puts the style it cares about at the end: in "a<b>b</b>c" the last span is "c", and its false
// bold shows that the closing tag took the style off again.
struct TagCase {
    const char* name;
    const char* text;
    const char* plain;
    size_t spans;
    float lastSize;
    bool lastBold;
};

class TagCases : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagCases, TagsBecomeStylesAndTheRestStaysText) {
    const TagCase& c = GetParam();
    // The base size matters to the rows: a tag in percent is worked out from it, so size=60% gives
    // 0.6 * 20 = 12, and text outside any size tag reports 20.
    TextStyle base;
    base.size = 20;
    const StyledText styled = ParseRichText(c.text, base, true);
    EXPECT_EQ(styled.plain, c.plain);
    EXPECT_EQ(styled.spans.size(), c.spans);
    // back() on an empty vector is undefined, and the count check above does not stop the test, so
    // a row needs text that yields at least one span.
    EXPECT_FLOAT_EQ(styled.spans.back().style.size, c.lastSize);
    EXPECT_EQ(styled.spans.back().style.bold, c.lastBold);
}

// A run without characters makes no span: "<#900000FF>Req: Mill lvl 5" counts 1, with nothing for
// the empty start before the tag. In "<b>a<size=10>b</b>c" the spans are a (bold, 20), b (bold,
// 10) and c (plain, 20), so closing the bold also ends the size. A tag left open runs to the end
// of the text, which is why the open size row ends at 30.
const TagCase kTagCases[] = {
    {"plain", "Gold", "Gold", 1, 20, false},
    {"bold", "a<b>b</b>c", "abc", 3, 20, false},
    {"relative size", "12\n<size=60%>K</size>", "12\nK", 2, 12, false},
    {"absolute size left open", "x<size=30>y", "xy", 2, 30, false},
    {"unknown tag stays text", "<wave>hi</wave>", "<wave>hi</wave>", 1, 20, false},
    {"closing with nothing open stays text", "a</b>", "a</b>", 1, 20, false},
    {"closing an outer tag closes the inner", "<b>a<size=10>b</b>c", "abc", 3, 20, false},
    {"a bad colour stays text", "<color=#12>x</color>", "<color=#12>x</color>", 1, 20, false},
    {"the short colour form", "<#900000FF>Req: Mill lvl 5", "Req: Mill lvl 5", 1, 20, false},
    {"a bad short colour stays text", "<#90>x", "<#90>x", 1, 20, false},
    {"a line break tag", "a<br>b", "a\nb", 1, 20, false},
    {"a bracket with no end", "a < b", "a < b", 1, 20, false},
};

// Test names in GoogleTest may hold just letters, digits and underscores and must differ within a
// suite, so "relative size" becomes "relative_size". Two rows whose names differ in punctuation
// alone would collide.
INSTANTIATE_TEST_SUITE_P(Tags, TagCases, ::testing::ValuesIn(kTagCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(TextTest, AColourTagColoursItsRunAndTheRestTakesTheLabelsColour) {
    TextStyle base;
    const StyledText styled = ParseRichText("<color=#FF000080>a</color>b<color=cyan>c</color>", base, true);
    // An assert, since the lines below index the spans and must not run on a shorter vector.
    ASSERT_EQ(styled.spans.size(), 3u);
    EXPECT_TRUE(styled.spans[0].style.colorTag);
    // The eight digits are red, green, blue and alpha: the last pair, 80 in hex, is 128, so alpha
    // is 128 / 255, about 0.5.
    EXPECT_NEAR(styled.spans[0].style.color.a, 128.0 / 255, 1e-6);
    EXPECT_FALSE(styled.spans[1].style.colorTag);
    EXPECT_EQ(styled.spans[2].style.color, (Color{0, 1, 1, 1}));
    // The short form is closed by the same </color> as the long one, so "b" is a separate span
    // without a tag colour. Its red pair 90 is 144 in hex.
    const StyledText shortForm = ParseRichText("<#900000FF>a</color>b", base, true);
    ASSERT_EQ(shortForm.spans.size(), 2u);
    EXPECT_TRUE(shortForm.spans[0].style.colorTag);
    EXPECT_NEAR(shortForm.spans[0].style.color.r, 144.0 / 255, 1e-6);
    EXPECT_FALSE(shortForm.spans[1].style.colorTag);
}

struct LayoutCase {
    const char* name;
    const char* text;
    TextAnchor alignment;
    bool wrap;
    TextOverflow overflow;
    // The lines joined without a separator: the newline or the space a line was broken at is not
    // part of the laid-out text, so "aaaa bbbb cccc" wrapped after "bbbb" reads "aaaa bbbbcccc".
    const char* shown;
    int lines;
    Rect bounds;  // in a 100 x 50 rectangle from (0, 0)
};

class LayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutCases, LinesLandWhereTheSettingsSay) {
    const LayoutCase& c = GetParam();
    TextStyle base;
    base.size = 20;
    const StyledText styled = ParseRichText(c.text, base, true);
    TextSettings settings;
    settings.rect = {0, 0, 100, 50};
    settings.alignment = c.alignment;
    settings.wrap = c.wrap;
    settings.overflow = c.overflow;
    TextLayoutResult out;
    LayoutText(styled, settings, FontMetrics::Current(), out);
    EXPECT_EQ(out.text, c.shown);
    EXPECT_EQ(out.lines, c.lines);
    ExpectRect(out.bounds, c.bounds);
}

// y grows upwards, so a first line at the top of the 50 high rectangle starts at 50 - 25 = 25, and
// three overflowing lines reach down to 50 - 75 = -25. Centred, "abc" is 30 wide and starts at
// (100 - 30) / 2 = 35 and (50 - 25) / 2 = 12.5. The ellipsis is three bytes but one character with
// one advance: nine letters and the ellipsis fill exactly 100.
const LayoutCase kLayoutCases[] = {
    {"one line, top left",
     "abc",
     TextAnchor::UpperLeft,
     true,
     TextOverflow::Overflow,
     "abc",
     1,
     {0, 25, 30, 25}},
    {"centred in the middle",
     "abc",
     TextAnchor::MiddleCenter,
     true,
     TextOverflow::Overflow,
     "abc",
     1,
     {35, 12.5f, 30, 25}},
    {"bottom right", "abc", TextAnchor::LowerRight, true, TextOverflow::Overflow, "abc", 1, {70, 0, 30, 25}},
    {"wraps at the last space that fits",
     "aaaa bbbb cccc",
     TextAnchor::UpperLeft,
     true,
     TextOverflow::Overflow,
     "aaaa bbbbcccc",
     2,
     {0, 0, 90, 50}},
    {"a word wider than the line breaks inside",
     "abcdefghijkl",
     TextAnchor::UpperLeft,
     true,
     TextOverflow::Overflow,
     "abcdefghijkl",
     2,
     {0, 0, 100, 50}},
    {"overflow shows every line",
     "a\nb\nc",
     TextAnchor::UpperLeft,
     true,
     TextOverflow::Overflow,
     "abc",
     3,
     {0, -25, 10, 75}},
    {"truncate drops the lines that do not fit",
     "a\nb\nc",
     TextAnchor::UpperLeft,
     true,
     TextOverflow::Truncate,
     "ab",
     2,
     {0, 0, 10, 50}},
    {"ellipsis ends the last line that fits",
     "a\nb\nc",
     TextAnchor::UpperLeft,
     true,
     TextOverflow::Ellipsis,
     "ab\xE2\x80\xA6",
     2,
     {0, 0, 20, 50}},
    {"ellipsis cuts each line too long at a word",
     "aaaa bbbb cccc\ndddd",
     TextAnchor::UpperLeft,
     false,
     TextOverflow::Ellipsis,
     "aaaa bbbb\xE2\x80\xA6"
     "dddd",
     2,
     {0, 0, 100, 50}},
    {"ellipsis cuts a line too long",
     "aaaaaaaaaaaaaa",
     TextAnchor::UpperLeft,
     false,
     TextOverflow::Ellipsis,
     "aaaaaaaaa\xE2\x80\xA6",
     1,
     {0, 25, 100, 25}},
    {"no wrap runs past the edge",
     "aaaaaaaaaaaaaa",
     TextAnchor::UpperLeft,
     false,
     TextOverflow::Overflow,
     "aaaaaaaaaaaaaa",
     1,
     {0, 25, 140, 25}},
};

INSTANTIATE_TEST_SUITE_P(Settings, LayoutCases, ::testing::ValuesIn(kLayoutCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

}  // namespace

TEST(TextTest, AutoSizingPicksTheLargestWholeSizeThatFits) {
    UiTest::Scene scene;
    RectTransform* rect = scene.Rect("Price", nullptr, {100, 50});
    auto* text = rect->node()->AddComponent<RichText>();
    // With wrapping off the width decides. With it on, the twenty characters further down could
    // break into two lines of ten at size 20, 50 tall in all, and that size would fit too.
    text->SetWordWrapping(false);
    text->SetText("1234567890");
    text->SetAutoSizing(true, 8, 40);
    // Ten characters of half the size in 100: size 20.
    EXPECT_FLOAT_EQ(text->shownFontSize(), 20);
    text->SetText("12345678901234567890");
    EXPECT_FLOAT_EQ(text->shownFontSize(), 10);
    // At the minimum of 8 this text is 200 * 4 = 800 wide, far past the 100 of the rectangle, and
    // the size still stays at 8.
    text->SetText(std::string(200, '9'));
    EXPECT_FLOAT_EQ(text->shownFontSize(), 8);  // never below the minimum
}

TEST(TextTest, ALabelLaysOutAgainOnlyAfterAChange) {
    UiTest::Scene scene;
    RectTransform* rect = scene.Rect("Label", nullptr, {100, 50});
    auto* text = rect->node()->AddComponent<RichText>();
    text->SetFontSize(20);
    text->SetText("abc");
    int dirty = 0;
    // Registered after the first SetFontSize and SetText, so the counter starts from a label that
    // is already set up and counts just the changes made below.
    auto heard = text->RegisterDirtyLayoutCallback([&] { ++dirty; });
    const TextLayoutResult* first = &text->layout();
    EXPECT_EQ(first->text, "abc");
    text->SetText("abc");  // the same: nothing
    EXPECT_EQ(dirty, 0);
    text->SetText("abcd");
    EXPECT_EQ(dirty, 1);
    EXPECT_EQ(text->layout().text, "abcd");
    // A width of 20 holds two characters of 10, so "abcd" needs two lines. No setter of the text
    // is called here: layout() has to notice the new rectangle by itself.
    rect->SetSizeDelta({20, 50});  // a new rectangle: laid out again, wrapped
    EXPECT_EQ(text->layout().lines, 2);
}

TEST(TextTest, InstalledMetricsMeasureFromTheNextLayoutOn) {
    UiTest::Scene scene;
    // Wide enough that the three characters stay on one line under both metrics, 30 or 60.
    RectTransform* rect = scene.Rect("Label", nullptr, {500, 50});
    auto* text = rect->node()->AddComponent<RichText>();
    text->SetFontSize(20);
    text->SetText("abc");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 30);
    auto wide = std::make_shared<FixedAdvanceFontMetrics>();
    wide->advanceEm = 1;
    // The metrics are shared by the whole program and the label is not touched afterwards, so its
    // cached layout must be found out of date on the next read: 3 characters * 1 em * 20 = 60.
    FontMetrics::Set(wide);
    EXPECT_FLOAT_EQ(text->preferredWidth(), 60);
    EXPECT_FLOAT_EQ(text->textBounds().width, 60);
    // Null brings back the half-em metrics. Leaving the wide ones installed would double the
    // widths that other tests in this program expect.
    FontMetrics::Set(nullptr);
    EXPECT_FLOAT_EQ(text->textBounds().width, 30);
}

}  // namespace text_test
