#include "webshop/records/StringExtensions.h"

#include <cctype>

namespace Moorfield::Services::ExternalPayment::Extensions {

namespace {

// The length of one placeholder "{digits}" at `at`, or 0. Matched by hand
// rather than with std::regex, whose recursion grows with a long remote text.
size_t PlaceholderAt(const std::string& text, size_t at) {
    if (at >= text.size() || text[at] != '{')
        return 0;
    size_t i = at + 1;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    if (i == at + 1 || i >= text.size() || text[i] != '}')
        return 0;
    return i + 1 - at;
}

}  // namespace

bool StringExtensions::IsValidFormat(const std::string& format) {
    return FormatReplacementCount(format) > 0;
}

size_t StringExtensions::FormatReplacementCount(const std::string& format) {
    size_t count = 0;
    size_t i = 0;
    while (i < format.size()) {
        size_t length = PlaceholderAt(format, i);
        if (length == 0) {
            ++i;
            continue;
        }
        ++count;
        while (length > 0) {
            i += length;
            length = PlaceholderAt(format, i);
        }
    }
    return count;
}

}  // namespace Moorfield::Services::ExternalPayment::Extensions
