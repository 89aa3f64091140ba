/*
 * Holds the pointer to the installed backend client and turns the server's date text into a
 * DateTime. Text of the wrong shape and impossible dates both end in the same logged error and the
 * default date.
 */
#include "app/ports/BackendServiceCallManager.h"

#include <cctype>

#include "engine/Log.h"

namespace {
BackendServiceCallManager* installed = nullptr;

// Reads a fixed-width field, so "07" gives 7. The caller must make sure that at + digits lies
// within the text.
bool ReadNumber(const std::string& text, size_t at, size_t digits, int32_t& out) {
    out = 0;
    for (size_t i = at; i < at + digits; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}
}  // namespace

BackendServiceCallManager* BackendServiceCallManager::instance() {
    return installed;
}

void BackendServiceCallManager::SetInstance(BackendServiceCallManager* manager) {
    installed = manager;
}

Engine::DateTime BackendServiceCallManager::ParseServerDateLocal(const std::string& text) {
    // dd/MM/yyyy HH:mm:ss
    int32_t day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    // The length is tested first, which keeps the fixed positions read here and by ReadNumber
    // inside the text.
    const bool shaped = text.size() == 19 && text[2] == '/' && text[5] == '/' && text[10] == ' ' &&
                        text[13] == ':' && text[16] == ':';
    if (shaped && ReadNumber(text, 0, 2, day) && ReadNumber(text, 3, 2, month) &&
        ReadNumber(text, 6, 4, year) && ReadNumber(text, 11, 2, hour) && ReadNumber(text, 14, 2, minute) &&
        ReadNumber(text, 17, 2, second)) {
        // Digits alone do not make a date: 31/02/2024 passes the shape test and is refused by the
        // constructor.
        try {
            return Engine::DateTime(year, month, day, hour, minute, second);
        } catch (const std::exception&) {
        }
    }
    Engine::Log(Engine::LogType::Error,
                "Failed to parse date from server " + text + ", not in expected format dd/MM/yyyy HH:mm:ss");
    return Engine::DateTime();
}
