#include "core/web/WebFormExtensions.h"

#include <cctype>

std::vector<uint8_t> WebFormExtensions::GetDataWithUppercaseHexCodes(const Engine::WebForm& form) {
    return UppercaseHexCodes(form.data());
}

std::vector<uint8_t> WebFormExtensions::UppercaseHexCodes(std::vector<uint8_t> body) {
    // A byte scan rather than a text pattern: escapes are ASCII, and bytes that are
    // not valid UTF-8 (binary sections) pass through untouched.
    for (size_t i = 0; i + 2 < body.size(); ++i) {
        if (body[i] != '%' || !std::isxdigit(body[i + 1]) || !std::isxdigit(body[i + 2]))
            continue;
        body[i + 1] = static_cast<uint8_t>(std::toupper(body[i + 1]));
        body[i + 2] = static_cast<uint8_t>(std::toupper(body[i + 2]));
        i += 2;
    }
    return body;
}
