/*
 * Pins the results of the string helpers, the character substitutes, the min, max and clamp
 * functions and the integer Point type. Each test stands alone and compares against literal
 * values, including ties, empty input and the calls that must throw.
 */
#include <gtest/gtest.h>

#include "core/geometry/MathUtility.h"
#include "core/geometry/Point.h"
#include "core/text/CharacterSubstitutes.h"
#include "core/text/StringExtensions.h"
#include "engine/DateTime.h"

namespace text_and_math_test {

using Moorfield::Core::CharacterSubstitute;
using Moorfield::Core::CharacterSubstitutes;
using Moorfield::Core::Point;
using S = Moorfield::Core::StringExtensions;

TEST(StringExtensionsTest, TruncationTable) {
    const std::string twenty = "abcdefghijklmnopqrst";
    struct Case {
        const char* what;
        std::string result;
        std::string expected;
    };
    // Limits count UTF-16 units although the strings are UTF-8. The emoji takes two units, so with
    // the letter before it a limit of 3 fits exactly, while 2 splits the pair and leaves the
    // replacement character. The three dots count towards the limit too: 10 keeps seven letters.
    const Case cases[] = {
        {"trim", S::Truncate("abc  ", 10), "abc"},
        {"no trim", S::Truncate("abc  ", 10, false), "abc  "},
        {"cut then trim", S::Truncate("ab cd", 3), "ab"},
        {"empty", S::Truncate("", 3), ""},
        {"ellipsis", S::TruncateWithEllipsis(twenty, 10), "abcdefg..."},
        {"ellipsis fits", S::TruncateWithEllipsis("short ", 10), "short"},
        {"ellipsis trims the cut", S::TruncateWithEllipsis("abc   defghij", 9), "abc..."},
        {"start", S::TruncateStart(twenty, 5), "pqrst"},
        {"start trims leading", S::TruncateStart("ab   cd", 4), "cd"},
        {"start ellipsis", S::TruncateStartWithEllipsis(twenty, 10), "...nopqrst"},
        {"code units",
         S::Truncate("a\xF0\x9F\x98\x80"
                     "b",
                     3),
         "a\xF0\x9F\x98\x80"},
        {"split pair",
         S::Truncate("a\xF0\x9F\x98\x80"
                     "b",
                     2),
         "a\xEF\xBF\xBD"},
        {"reverse", S::Reverse("abc"), "cba"},
        {"reverse accents", S::Reverse("h\xC3\xA9llo"), "oll\xC3\xA9h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, c.expected);
    }
    // A limit of 2 has no room for the three dots.
    EXPECT_THROW(S::TruncateWithEllipsis(twenty, 2), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(S::TruncateWithEllipsis("ab", 2), "ab");  // no cut, no error
}

TEST(StringExtensionsTest, TitleCaseAndPaths) {
    EXPECT_EQ(S::ToTitleCase("HELLO WORLD"), "Hello World");
    EXPECT_EQ(S::ToTitleCase("legendary card-pack"), "Legendary Card-Pack");
    // A letter after a space or hyphen is raised, but not one after an apostrophe or a digit.
    EXPECT_EQ(S::ToTitleCase("o'neil's 2nd bar"), "O'neil's 2nd Bar");
    EXPECT_EQ(S::ToTitleCase("\xC3\x89T\xC3\x89 \xC3\xA0 paris"), "\xC3\x89t\xC3\xA9 \xC3\x80 Paris");
    EXPECT_EQ(S::ToTitleCase(""), "");
    EXPECT_EQ(S::ForwardSlashedPath("a/b/c"), "a/b/c");
}

TEST(CharacterSubstitutesTest, ConflictsOrderAndEquality) {
    CharacterSubstitutes subs;
    EXPECT_TRUE(subs.AddSubstitute("a", "b"));
    EXPECT_FALSE(subs.AddSubstitute("b", "a"));  // the reverse pair
    EXPECT_FALSE(subs.AddSubstitute("a", "c"));  // same target
    EXPECT_TRUE(subs.AddSubstitute("b", "c"));
    EXPECT_EQ(subs.Count(), 2);
    // Pairs are applied in the order added, each to the result of the one before: a-b-x becomes
    // b-b-x, then c-c-x.
    EXPECT_EQ(subs.Substitute("a-b-x"), "c-c-x");
    // The pair was added as b to c; the lookup finds it in either direction.
    EXPECT_TRUE(subs.ContainsSubstitute("c", "b"));
    EXPECT_TRUE(CharacterSubstitute("ab", "c") == CharacterSubstitute("a", "bc"));
    EXPECT_FALSE(CharacterSubstitute("a", "b") == CharacterSubstitute("b", "a"));
    EXPECT_TRUE(subs.RemoveSubstitute(CharacterSubstitute("a", "b")));
    EXPECT_FALSE(subs.RemoveSubstitute(CharacterSubstitute("a", "b")));
    EXPECT_EQ(subs.Substitute("a-b"), "a-c");
    EXPECT_EQ(subs.begin()->target(), "b");
    CharacterSubstitutes empty;
    // An empty target is accepted when added and refused only when the substitution runs.
    EXPECT_TRUE(empty.AddSubstitute("", "x"));
    EXPECT_THROW(empty.Substitute("abc"), std::invalid_argument);
}

TEST(MathUtilityTest, TiesAndBounds) {
    // The two dates compare as equal, so their kind is the only way to tell which one came back.
    const Engine::DateTime first(2026, 1, 1, Engine::DateTimeKind::Utc);
    const Engine::DateTime second(2026, 1, 1, Engine::DateTimeKind::Local);
    EXPECT_EQ(MathUtility::Min(first, second).Kind(), Engine::DateTimeKind::Local);  // the second on a tie
    EXPECT_EQ(MathUtility::Max(first, second).Kind(), Engine::DateTimeKind::Local);
    const std::vector<int> values = {1, 3, 3};
    // In a list the first of equal values wins, unlike in the pair form above. Comparing addresses
    // also shows that the result refers into the vector, which must therefore outlive it.
    EXPECT_EQ(&MathUtility::Max(values), &values[1]);
    const std::vector<int> lows = {2, 1, 1};
    EXPECT_EQ(&MathUtility::Min(lows), &lows[1]);
    // The bounds may come in either order.
    EXPECT_EQ(MathUtility::Clamp(5, 10, 0), 5);
    EXPECT_EQ(MathUtility::Clamp(-5, 10, 0), 0);
    EXPECT_EQ(MathUtility::Clamp(15, 0, 10), 10);
    try {
        MathUtility::Min(std::vector<int>{});
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "'args' cannot cannot have a length of 0");
    }
}

TEST(PointTest, DirectionsAndOperators) {
    struct Case {
        Point point, right;
    };
    // The signs make a quarter turn to the right, but off the axes each coordinate keeps its size:
    // (2, 1) gives (2, -1), where a plain rotation would give (1, -2).
    const Case turns[] = {
        {{0, 1}, {1, 0}},  {{1, 1}, {1, -1}}, {{1, -1}, {-1, -1}},
        {{2, 1}, {2, -1}}, {{-1, 0}, {0, 1}}, {{-1, 2}, {1, 2}},
    };
    for (const Case& c : turns) {
        SCOPED_TRACE(c.point.ToString());
        EXPECT_EQ(c.point.GetRight(), c.right);
    }
    // A comparison must hold for both coordinates. The y values are equal here, so < fails while
    // <= holds; two points can thus be unordered, and negating < does not give >=.
    EXPECT_FALSE(Point(2, 1) < Point(3, 1));
    EXPECT_TRUE(Point(2, 1) <= Point(3, 1));
    EXPECT_TRUE(Point(2, 3) > 1);
    EXPECT_EQ(Point(3, -2).ToString(), "(3, -2)");
    EXPECT_EQ(Point(1, 2) + Point(3, 4), Point(4, 6));
    EXPECT_EQ(Point(1, 2) * 3, Point(3, 6));
    EXPECT_EQ(-Point(1, -2), Point(-1, 2));
    // Reduces each coordinate to its sign, not to unit length.
    EXPECT_EQ(Point(5, -7).normalized(), Point(1, -1));
    // Distance is the larger of the two differences, here 5 out of 3 and 5.
    EXPECT_EQ(Point(0, 0).DistanceTo(Point(3, -5)), 5);
    // Weighting x by 47 keeps mirrored points such as (2, 3) and (3, 2) apart.
    EXPECT_EQ(Point(2, 3).GetHashCode(), 594221 + 47 * 2 + 3);
    // The point's y goes to the z axis, and the vector is scaled to length 1: (3, 4) has length 5,
    // giving 0.6 and 0.8.
    const Engine::Vector3 forward = Point(3, 4).GetVectorForward();
    EXPECT_FLOAT_EQ(forward.x, 0.6f);
    EXPECT_FLOAT_EQ(forward.z, 0.8f);
    // The zero point has no direction and must give the zero vector, not NaN from a division by
    // its length.
    EXPECT_EQ(Point::zero().GetVectorForward(), Engine::Vector3{});
    // The right vector, unlike the forward one, keeps its length.
    EXPECT_EQ(Point(1, 2).GetVectorRight(), (Engine::Vector3{2, 0, -1}));
}

}  // namespace text_and_math_test
