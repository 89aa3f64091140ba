/*
 * Checks LocalizableString, which keeps its text in an escaped form, with a backslash and n for a
 * line break and |0| for the placeholder {0}. Reading it for display or formatting converts the
 * escapes, while text() and the JSON keep the stored form.
 */
#include <gtest/gtest.h>

#include "core/text/LocalizableString.h"

namespace localizable_string_test {

using Moorfield::Services::Localization::LocalizableString;

TEST(LocalizableStringTest, DisplayTextTable) {
    struct Case {
        std::optional<std::string> text;
        const char* display;
    };
    // Only digits between two bars make a placeholder, and a bar that closes one cannot open the
    // next: |1|2| becomes {1}2|. A failed match gives up only its first bar, so |12x|3| still
    // yields {3}.
    const Case cases[] = {
        {"first\\nsecond", "first\nsecond"},
        {"|0| cards", "{0} cards"},
        {"|12|", "{12}"},
        {"|x|", "|x|"},
        {"||", "||"},
        {"|1|2|", "{1}2|"},
        {"|12x|3|", "|12x{3}"},
        {"a\\\\nb", "a\\\nb"},  // only the backslash right before n pairs with it
        {"no escapes", "no escapes"},
        {"", ""},
        {std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        const LocalizableString value(c.text);
        EXPECT_EQ(value.GetLocalized(), c.display);
        EXPECT_EQ(value.ToString(), c.display);
    }
}

TEST(LocalizableStringTest, FormatLocalized) {
    const LocalizableString cards("|0| cards");
    EXPECT_EQ(cards.FormatLocalized(5), "5 cards");
    EXPECT_EQ(LocalizableString("|0| coins in |1|").FormatLocalized(12345, "Moor"), "12345 coins in Moor");
    // Bars are turned into braces before formatting, so both notations can be mixed in one text.
    EXPECT_EQ(LocalizableString("{0:N0} coins\\n|1|").FormatLocalized(12345, "Moor"), "12,345 coins\nMoor");
    // A missing argument throws, while surplus ones are ignored, as the empty text below shows.
    EXPECT_THROW(cards.FormatLocalized(), Engine::FormatException);
    EXPECT_THROW(LocalizableString("{0").FormatLocalized(1), Engine::FormatException);
    EXPECT_EQ(LocalizableString().FormatLocalized(), "");
    EXPECT_EQ(LocalizableString("").FormatLocalized(1, 2), "");
    EXPECT_EQ(LocalizableString::FormatLocalized(nullptr, {}), "");
}

TEST(LocalizableStringTest, AbsentValueConvertsToAbsentString) {
    EXPECT_EQ(LocalizableString::ToOptionalString(nullptr), std::nullopt);
    const LocalizableString empty;
    // Only a null pointer gives an absent string; an object without text gives an empty one.
    EXPECT_EQ(LocalizableString::ToOptionalString(&empty), std::optional<std::string>(""));
    const LocalizableString text("a\\nb");
    EXPECT_EQ(LocalizableString::ToOptionalString(&text), std::optional<std::string>("a\nb"));
}

TEST(LocalizableStringTest, StoredFormAndReset) {
    LocalizableString value =
        LocalizableString::FromJson(Engine::ParseJson(R"({"_guid": "g-1", "_text": "Hi |0|"})"));
    EXPECT_EQ(value.guid(), "g-1");
    EXPECT_EQ(value.text(), "Hi |0|");
    EXPECT_EQ(Engine::WriteJson(value.ToJson()), R"({"_guid":"g-1","_text":"Hi |0|"})");
    value.Reset();
    EXPECT_FALSE(value.text().has_value());
    EXPECT_FALSE(value.guid().has_value());
    // Absent values are written as null, not left out.
    EXPECT_EQ(Engine::WriteJson(value.ToJson()), R"({"_guid":null,"_text":null})");
    EXPECT_FALSE(LocalizableString::FromJson(Engine::ParseJson(R"({"_text": null})")).text().has_value());
}

}  // namespace localizable_string_test
