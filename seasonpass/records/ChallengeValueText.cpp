/*
 * Reads JSON values in two stages: Of turns a value into one textual form, and the To functions
 * turn such a text into a number or boolean. A count written as 5 or as "5" therefore reaches the
 * converters as the same characters. The converters trim, scan by hand and answer nullopt when a
 * character does not fit, so bad syntax is a return value, while an overlong text throws from Of.
 * ForLog stands apart from this path and writes the JSON itself for diagnostics.
 */
#include "seasonpass/records/ChallengeValueText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeValueText {

namespace {

// Long enough to see what a document held, short enough for one log line.
constexpr size_t kMaxLogBytes = 2048;

// The set is fixed, so the answer does not change with the C locale as it does with std::isspace.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The shortest text that reads back as the same double.
std::string RealText(double value) {
    char buffer[64];
    // The shortest form of a double takes at most 24 characters, so the buffer has room to spare.
    // A whole real such as 5.0 becomes "5", which ToInteger accepts.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return std::to_string(value);
    return std::string(buffer, end);
}

}  // namespace

std::optional<std::string> Of(const Engine::Json* value) {
    if (!Engine::JsonIsPresent(value))
        return std::nullopt;
    std::string text;
    // is_number_integer is also true for unsigned values, so the unsigned test must come first;
    // otherwise values from 2^63 up would pass through int64_t and turn negative.
    if (value->is_string())
        text = value->get_ref<const std::string&>();
    else if (value->is_number_unsigned())
        text = std::to_string(value->get<uint64_t>());
    else if (value->is_number_integer())
        text = std::to_string(value->get<int64_t>());
    else if (value->is_number_float())
        text = RealText(value->get<double>());
    else if (value->is_boolean())
        text = value->get<bool>() ? "True" : "False";
    else
        text = Engine::WriteJson(*value);
    // The cap counts bytes and covers objects and arrays by their written JSON. Exactly 16384
    // bytes still passes.
    if (text.size() > kMaxTextBytes)
        throw ChallengeParseError("a value of " + std::to_string(text.size()) + " bytes, more than " +
                                  std::to_string(kMaxTextBytes));
    return text;
}

std::optional<int64_t> ToInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    // One sign is taken and digits must follow at once: "+-5" and "- 5" are both refused by the
    // digit check below.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    for (const char c : text)
        if (!IsDigit(c))
            return std::nullopt;
    // Read as the negative magnitude, so the lowest value fits too.
    int64_t value = 0;
    for (const char c : text) {
        const int64_t digit = c - '0';
        // Tests the step before taking it, since signed overflow is undefined. With
        // -922337203685477580 read so far, a further 8 gives exactly INT64_MIN and passes; for a 9
        // the bound is -922337203685477579, so the text is refused.
        if (value < (INT64_MIN + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // INT64_MIN has no positive counterpart, so an unsigned "9223372036854775808" is refused
    // before the negation could overflow.
    if (value == INT64_MIN)
        return std::nullopt;
    return -value;
}

std::optional<int32_t> ToInt32(std::string_view text) {
    const std::optional<int64_t> value = ToInteger(text);
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return std::nullopt;
    return int32_t(*value);
}

// Checks the form by hand while copying it without commas into plain, which std::from_chars can
// read: "1,234.5e2" becomes "1234.5e2" and gives 123450.
std::optional<double> ToReal(std::string_view text) {
    text = Trim(text);
    std::string plain;
    plain.reserve(text.size());
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        plain += text[i++];
    bool digits = false;
    // The integer part, where thousands commas may stand between digits.
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == ','); ++i) {
        // A comma needs a digit somewhere before it, but group sizes are not checked: "12,34"
        // reads as 1234 and ",5" is refused.
        if (text[i] == ',') {
            if (!digits)
                return std::nullopt;
            continue;
        }
        plain += text[i];
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        plain += text[i++];
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            plain += text[i];
            digits = true;
        }
    }
    // Digits on either side of the point are enough: ".5" and "5." pass, a lone "." does not.
    if (!digits)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += text[i++];
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        bool exponentDigits = false;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            plain += text[i];
            exponentDigits = true;
        }
        if (!exponentDigits)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    const char* begin = plain.data();
    // std::from_chars accepts a leading minus but no plus.
    if (*begin == '+')
        ++begin;
    double value = 0;
    const auto [end, error] = std::from_chars(begin, plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> ToBoolean(std::string_view text) {
    text = Trim(text);
    auto equalsIgnoringCase = [&](std::string_view word) {
        if (text.size() != word.size())
            return false;
        // The word must be given in lower case, as only the text is lowered. The cast matters
        // because tolower is undefined for negative char values other than EOF.
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
                return false;
        return true;
    };
    if (equalsIgnoringCase("true"))
        return true;
    if (equalsIgnoringCase("false"))
        return false;
    return std::nullopt;
}

std::string ForLog(const Engine::Json* value) {
    if (value == nullptr)
        return "N/A";
    std::string text = Engine::WriteJson(*value);
    if (text.size() > kMaxLogBytes) {
        const size_t size = text.size();
        text.resize(kMaxLogBytes);
        text += "... (" + std::to_string(size) + " bytes)";
    }
    return text;
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeValueText
