/*
 * Checks that three typographic marks, given as UTF-8 bytes, become plain quotes while other text
 * stays byte for byte, first on single strings and then on the string values inside a JSON
 * document.
 */
#include <gtest/gtest.h>

#include "core/files/TypographicQuotes.h"
#include "engine/Json.h"

namespace typographic_quotes_test {

using namespace Moorfield::Core;

TEST(TypographicQuotesTest, OnlyTheThreeMarksChange) {
    struct Case {
        const char* text;
        const char* plain;
    };
    // The literal is split before "a" because a hex escape would otherwise take that letter as a
    // further digit. In the last row the lone first byte is kept and the mark starting right after
    // it is still found.
    const Case cases[] = {
        {"", ""},
        {"plain 'text' \"here\"", "plain 'text' \"here\""},
        {"it\xE2\x80\x99s", "it's"},
        {"\xE2\x80\x9C"
         "a\xE2\x80\x9D",
         "\"a\""},
        {"\xE2\x80\x98left stays\xE2\x80\x99", "\xE2\x80\x98left stays'"},
        {"\xE2\x80\x94 dash and \xE2\x82\xAC euro", "\xE2\x80\x94 dash and \xE2\x82\xAC euro"},
        // A cut-off sequence at the end is left as it is.
        {"end \xE2\x80", "end \xE2\x80"},
        {"\xE2\xE2\x80\x99", "\xE2'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TypographicQuotes::ToPlain(c.text), c.plain);
    }
}

TEST(TypographicQuotesTest, EveryStringValueOfADocumentAndNoMemberName) {
    Engine::Json document = Engine::ParseJson(
        "{\"n\xE2\x80\x99\": [\"\xE2\x80\x9C"
        "x\xE2\x80\x9D\", {\"deep\": [[\"o\xE2\x80\x99k\"]]}], \"k\": 1}");
    TypographicQuotes::ToPlainInStrings(document);
    // The member name keeps its mark, and the new double quotes come out escaped.
    EXPECT_EQ(Engine::WriteJson(document),
              "{\"n\xE2\x80\x99\":[\"\\\"x\\\"\",{\"deep\":[[\"o'k\"]]}],\"k\":1}");
}

}  // namespace typographic_quotes_test
