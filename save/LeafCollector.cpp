#include "save/LeafCollector.h"

#include <cmath>

namespace Moorfield::GenericStore::Signing {

size_t WriteRealLeaf(double value, char* out) {
    if (!std::isfinite(value)) {
        const char* text = std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
        const size_t length = std::strlen(text);
        std::memcpy(out, text, length);
        return length;
    }
    char scientific[40];
    const auto written =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
    const std::string_view text(scientific, size_t(written.ptr - scientific));
    const size_t e = text.find('e');
    char digits[24];
    size_t count = 0;
    bool negative = false;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] == '-')
            negative = true;
        else if (text[i] != '.')
            digits[count++] = text[i];
    }
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    size_t at = 0;
    if (negative)
        out[at++] = '-';
    if (exponent >= 15 || exponent < -4) {
        out[at++] = digits[0];
        if (count > 1) {
            out[at++] = '.';
            std::memcpy(out + at, digits + 1, count - 1);
            at += count - 1;
        }
        out[at++] = 'E';
        out[at++] = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            out[at++] = '0';
        at = size_t(std::to_chars(out + at, out + 32, magnitude).ptr - out);
        return at;
    }
    if (exponent < 0) {
        out[at++] = '0';
        out[at++] = '.';
        for (int zero = -1; zero > exponent; --zero)
            out[at++] = '0';
        std::memcpy(out + at, digits, count);
        return at + count;
    }
    const size_t whole = size_t(exponent) + 1;
    for (size_t i = 0; i < std::max(whole, count); ++i) {
        if (i == whole)
            out[at++] = '.';
        out[at++] = i < count ? digits[i] : '0';
    }
    return at;
}

}  // namespace Moorfield::GenericStore::Signing
