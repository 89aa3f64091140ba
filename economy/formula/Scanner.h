#pragma once
// The Corvane scanner: turns a formula text into tokens, one at a time.
//
// Space and tab separate tokens. Every other character that cannot begin a
// token is skipped without notice (newlines, other punctuation, and every byte
// outside ASCII: formula texts are ASCII, and a UTF-8 sequence is skipped byte
// by byte rather than read as letters). A single "=", "&" or "|" is dropped.
// The longest match wins. Numbers are digits with an optional "." and more
// digits: no sign, no exponent, no leading point.
//
// Threading: one scanner serves one parse at a time; main thread.

#include <cstddef>
#include <string>
#include <string_view>

#include "economy/formula/Tokens.h"

namespace Moorfield::Frameworks::Corvane::Compiler {

class Scanner {
public:
    // What the last token carries: a number's value or a name's text.
    struct TokenValue {
        double number = 0;
        std::string text;
    };

    Scanner() = default;

    // Points the scanner at a text; the text must outlive the scan.
    void SetSource(std::string_view text, size_t offset = 0);
    // The next token's code; at the end of the text, EOF_ for ever.
    Tokens yylex();
    // Where the parser reports a syntax error. Formulas that do not parse are
    // the caller's to handle (the parse returns false), so nothing is said here.
    void yyerror(std::string_view message);

    TokenValue yylval;

private:
    Tokens Number(size_t start);

    std::string_view text_;
    size_t position_ = 0;
};

}  // namespace Moorfield::Frameworks::Corvane::Compiler
