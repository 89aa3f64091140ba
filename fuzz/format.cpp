// Composite and number formats from design data and localised texts: the
// format text is the input up to its first zero byte, the argument values come
// from the bytes after it. A malformed format must throw FormatException and
// nothing else, and no format may ask for more than a bounded amount of text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Format.h"
#include "engine/TimeSpan.h"

namespace {

template <class T>
T Take(std::string_view& bytes) {
    T value{};
    const size_t n = std::min(sizeof(T), bytes.size());
    if (n > 0)
        std::memcpy(&value, bytes.data(), n);
    bytes.remove_prefix(n);
    return value;
}

// The text a format may produce is bounded by its own length: padding stays
// below a million per item, and each placeholder writes at most a few
// hundred characters of a number or date.
void Check(const std::string& out, std::string_view format) {
    if (out.size() > 1'000'000 * (format.size() / 3 + 1) + 4'096 * (format.size() + 1))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t zero = input.find('\0');
    const std::string_view format = input.substr(0, zero);
    std::string_view bytes = zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);

    const double real = Take<double>(bytes);
    const int64_t whole = Take<int64_t>(bytes);
    const uint64_t ticks = Take<uint64_t>(bytes);
    const int64_t span = Take<int64_t>(bytes);
    const float single = Take<float>(bytes);
    const uint64_t unsignedWhole = Take<uint64_t>(bytes);
    const Engine::DateTime date(int64_t(ticks % uint64_t(Engine::DateTime::MaxTicks + 1)),
                                Engine::DateTimeKind(ticks % 3));
    const std::vector<Engine::FormatArg> args = {
        real, whole, std::string(bytes), date, Engine::TimeSpan(span), single, unsignedWhole, true, nullptr,
    };

    try {
        Check(Engine::FormatComposite(format, args), format);
    } catch (const Engine::FormatException&) {
    }
    // The same text as one item's format, for every kind of value.
    for (const Engine::FormatArg& arg : args) {
        try {
            Check(arg.ToString(format), format);
        } catch (const Engine::FormatException&) {
        }
    }
    return 0;
}
