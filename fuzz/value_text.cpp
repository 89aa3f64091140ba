// Numbers, decimals, dates and time spans read from text that came from
// outside (saves, replies, design data): every reader must fail cleanly, and
// what one reads must write back to text that reads as the same value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "engine/DateTime.h"
#include "engine/Format.h"
#include "engine/TimeSpan.h"
#include "save/records/Decimal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    double real = 0;
    if (Engine::TryParseDouble(text, real) && std::isfinite(real)) {
        if (Engine::ParseDouble(Engine::FormatArg(real).ToString("R")) != real)
            std::abort();  // "R" must read back exactly
    }
    try {
        const int64_t whole = Engine::ParseInt64(text);
        if (Engine::ParseInt64(std::to_string(whole)) != whole)
            std::abort();
        (void)Engine::ParseInt32(text);
    } catch (const std::exception&) {
    }
    try {
        const auto number = Moorfield::GenericStore::Decimal::Parse(text);
        if (!(Moorfield::GenericStore::Decimal::Parse(number.ToString()) == number))
            std::abort();
        (void)number.ToDouble();
    } catch (const std::exception&) {
    }
    Engine::DateTime date;
    if (Engine::DateTime::TryParse(text, date)) {
        const Engine::DateTime back = Engine::DateTime::ParseRoundtrip(date.ToString("o"));
        if (back != date || back.Kind() != date.Kind())
            std::abort();  // the "o" form keeps ticks and kind
        (void)date.ToString();
        (void)date.ToString("R");
    }
    try {
        (void)Engine::DateTime::ParseRoundtrip(text);
    } catch (const std::exception&) {
    }
    Engine::TimeSpan span;
    if (Engine::TimeSpan::TryParse(text, span)) {
        if (Engine::TimeSpan::Parse(span.ToString("c")) != span)
            std::abort();
        (void)span.ToString("g");
        (void)span.ToString("G");
    }
    return 0;
}
