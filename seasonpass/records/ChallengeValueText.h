#pragma once
// How a challenge's settings document is read: every value through its text
// (a string its characters, a whole number its decimal digits, a real its
// shortest form, a boolean "True" or "False"), then converted. The document
// comes from outside, so texts are capped and a conversion refuses whatever
// it cannot take exactly (no wrap, no infinity, no NaN).
//
// Threading: any thread; pure functions.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Json.h"

namespace Moorfield::SeasonPass::Scripts::Challenges {

// A settings document that cannot become a settings record.
class ChallengeParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace ChallengeValueText {

// The longest text one value may have.
inline constexpr size_t kMaxTextBytes = 16 * 1024;

// The value's text; none for an absent value or JSON null. Objects and arrays
// give their compact JSON. A text over kMaxTextBytes throws ChallengeParseError.
std::optional<std::string> Of(const Engine::Json* value);

// Optional blanks and sign around decimal digits, within 64 bits.
std::optional<int64_t> ToInteger(std::string_view text);
std::optional<int32_t> ToInt32(std::string_view text);
// The "en-US" number form: blanks, sign, thousands commas before the point, a
// fraction and an exponent; finite results only.
std::optional<double> ToReal(std::string_view text);
// "true" or "false" in any case, blanks around allowed.
std::optional<bool> ToBoolean(std::string_view text);

// A value's text for a log line, cut to a readable length.
std::string ForLog(const Engine::Json* value);

}  // namespace ChallengeValueText

}  // namespace Moorfield::SeasonPass::Scripts::Challenges
