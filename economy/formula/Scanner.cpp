/*
 * Cuts formula text into tokens, one per yylex call, as the grammar asks for them. SetSource
 * places the cursor and yylex moves it on from there, so the source must be set before a parse. A
 * number's value or a name's text is left in yylval, to be read before a later token of that kind
 * replaces it.
 */
#include "economy/formula/Scanner.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace Moorfield::Frameworks::Corvane::Compiler {

namespace {
// Plain ASCII ranges keep the answer independent of the locale; a byte of a UTF-8 letter is never
// part of a name.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsNameStart(char c) {
    return IsLetter(c) || c == '_';
}
bool IsNamePart(char c) {
    return IsNameStart(c) || IsDigit(c);
}
}  // namespace

void Scanner::SetSource(std::string_view text, size_t offset) {
    text_ = text;
    // An offset past the end is clamped to it, so the first yylex then gives EOF_.
    position_ = offset > text.size() ? text.size() : offset;
}

// Silent: a rejected text shows only in the result of the grammar's parse, which Parser::Parse
// turns into false.
void Scanner::yyerror(std::string_view) {}

Tokens Scanner::yylex() {
    while (position_ < text_.size()) {
        const size_t start = position_;
        const char c = text_[position_++];
        const bool hasNext = position_ < text_.size();
        // At the end of the text the zero matches no second character, so a final "<" is
        // LESS_THAN.
        const char next = hasNext ? text_[position_] : '\0';
        if (IsDigit(c))
            return Number(start);
        if (IsNameStart(c)) {
            while (position_ < text_.size() && IsNamePart(text_[position_]))
                ++position_;
            yylval.text.assign(text_.substr(start, position_ - start));
            return Tokens::IDENTIFIER;
        }
        switch (c) {
            case '.':
                return Tokens::DOT;
            case '$':
                return Tokens::DOLLAR;
            case '(':
                return Tokens::LPAREN;
            case ')':
                return Tokens::RPAREN;
            case ',':
                return Tokens::COMMA;
            case '+':
                return Tokens::PLUS;
            case '-':
                return Tokens::MINUS;
            case '*':
                return Tokens::TIMES;
            case '/':
                return Tokens::DIVIDE;
            case '^':
                return Tokens::POWER;
            case '<':
                if (next == '=')
                    return ++position_, Tokens::LESS_THAN_EQUAL;
                return Tokens::LESS_THAN;
            case '>':
                if (next == '=')
                    return ++position_, Tokens::GREATER_THAN_EQUAL;
                return Tokens::GREATER_THAN;
            case '!':
                if (next == '=')
                    return ++position_, Tokens::NOT_EQUAL;
                return Tokens::NOT;
            // The doubled forms are tokens; a single one is dropped.
            case '=':
                if (next == '=')
                    return ++position_, Tokens::EQUAL;
                break;
            case '&':
                if (next == '&')
                    return ++position_, Tokens::AND;
                break;
            case '|':
                if (next == '|')
                    return ++position_, Tokens::OR;
                break;
            // The loop then goes on to the next character. A dropped one still separates: "1 2" is
            // two numbers, not 12.
            default:
                break;  // separators and characters that begin no token
        }
    }
    return Tokens::EOF_;
}

// The cursor is already past the first digit, at start. Signs and exponents are not read here:
// "1e5" gives the number 1, then the name e5.
Tokens Scanner::Number(size_t start) {
    while (position_ < text_.size() && IsDigit(text_[position_]))
        ++position_;
    const size_t integerEnd = position_;
    size_t end = position_;
    if (position_ < text_.size() && text_[position_] == '.') {
        ++position_;
        while (position_ < text_.size() && IsDigit(text_[position_]))
            ++position_;
        // "12." is 12: the conversion is given the digits without the bare point.
        end = position_ - start == integerEnd - start + 1 ? integerEnd : position_;
    }
    const char* first = text_.data() + start;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, text_.data() + end, value, std::chars_format::fixed);
    (void)ptr;
    // from_chars leaves value untouched when out of range, so the integer digits decide: 400 nines
    // become infinity, while "0." with 400 zeros and a 1 becomes 0.
    if (ec == std::errc::result_out_of_range) {
        // Too large for a double is infinity; too small is zero (no sign is possible).
        bool large = false;
        for (size_t i = start; i < integerEnd; ++i)
            large = large || text_[i] != '0';
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    yylval.number = value;
    return Tokens::NUMBER;
}

}  // namespace Moorfield::Frameworks::Corvane::Compiler
