/*
 * Turns a time-span text into ticks, or into nothing at the first rule it breaks. An optional day
 * prefix is cut off at the dot, the rest is split at its colons, and every piece goes through one
 * digit reader before the range checks. The pieces are views into the caller's text.
 */
#include "sim/SimulationSpan.h"

#include <cstdint>
#include <vector>

namespace Moorfield::Simulator {

namespace {

// Digits only, at most `maxDigits` of them.
std::optional<int64_t> SpanNumber(std::string_view text, size_t maxDigits) {
    // The length cap comes before the loop, so six digits give at most 999999.
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<Engine::TimeSpan> ParseSimulationSpan(std::string_view text) {
    int64_t days = 0;
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const size_t dot = text.find('.');
    if (dot != std::string_view::npos) {
        // A dot after the first colon would be a fraction, as in "1:00.5".
        if (dot > colon)
            return std::nullopt;
        // Past a few thousand years the date range of the clock ends anyway.
        const std::optional<int64_t> d = SpanNumber(text.substr(0, dot), 6);
        if (!d)
            return std::nullopt;
        days = *d;
        text.remove_prefix(dot + 1);
    }
    std::vector<std::string_view> parts;
    while (true) {
        const size_t at = text.find(':');
        // The last part is the whole rest; "1:" leaves it empty, which SpanNumber refuses.
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            break;
        text.remove_prefix(at + 1);
    }
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const std::optional<int64_t> hours = SpanNumber(parts[0], 2), minutes = SpanNumber(parts[1], 2),
                                 seconds =
                                     parts.size() == 3 ? SpanNumber(parts[2], 2) : std::optional<int64_t>(0);
    // Only the hours may have a single digit: "1:05" reads, "1:5" does not.
    if (!hours || !minutes || !seconds || *hours >= 24 || *minutes >= 60 || *seconds >= 60 ||
        parts[1].size() != 2 || (parts.size() == 3 && parts[2].size() != 2))
        return std::nullopt;
    // "1.02:30" gives (1 * 24 + 2) * 60 + 30 = 1590 minutes.
    return Engine::TimeSpan::FromTicks(((days * 24 + *hours) * 60 + *minutes) *
                                           Engine::TimeSpan::TicksPerMinute +
                                       *seconds * Engine::TimeSpan::TicksPerSecond);
}

}  // namespace Moorfield::Simulator
