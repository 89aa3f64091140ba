/*
 * Builds an id in one pass over the format; text put in from an argument is not scanned again.
 */
#include "assets/ABResources.h"

namespace Moorfield::Services {

std::string FormatResourceId(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Tested before an index, so "{{0}}" gives "{0}".
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false;
            // Stops after five digits, which keeps the index from overflowing.
            while (j < format.size() && format[j] >= '0' && format[j] <= '9' && j - i < 6) {
                index = index * 10 + static_cast<size_t>(format[j] - '0');
                digits = true;
                ++j;
            }
            if (digits && j < format.size() && format[j] == '}' && index < args.size()) {
                out += args[index];
                i = j;
                continue;
            }
        }
        // With one argument, "{7}" lands here and is copied unchanged.
        out += c;
    }
    return out;
}

}  // namespace Moorfield::Services
