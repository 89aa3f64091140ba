#include "ads/records/DeviceVersion.h"

#include <cctype>
#include <vector>

namespace {

std::string Trim(const std::string& text) {
    size_t from = 0, to = text.size();
    while (from < to && std::isspace(static_cast<unsigned char>(text[from])))
        ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1])))
        --to;
    return text.substr(from, to - from);
}

}  // namespace

std::optional<DeviceVersion> DeviceVersion::Parse(const std::string& text) {
    DeviceVersion version;
    size_t part = 0;
    size_t at = 0;
    const std::string trimmed = Trim(text);
    if (trimmed.empty())
        return std::nullopt;
    while (true) {
        if (part >= version._parts.size())
            return std::nullopt;
        int64_t value = 0;
        size_t digits = 0;
        while (at < trimmed.size() && std::isdigit(static_cast<unsigned char>(trimmed[at]))) {
            value = value * 10 + (trimmed[at] - '0');
            if (value > INT32_MAX)
                return std::nullopt;
            ++at;
            ++digits;
        }
        if (digits == 0)
            return std::nullopt;
        version._parts[part++] = value;
        if (at == trimmed.size())
            break;
        if (trimmed[at] != '.')
            return std::nullopt;
        ++at;
    }
    if (part < 2)
        return std::nullopt;
    return version;
}

std::optional<DeviceVersion> DeviceVersion::FromOperatingSystem(const std::string& description,
                                                                bool& hasThirdWord) {
    // Split at single blanks, as the description is written.
    std::vector<std::string> words;
    size_t from = 0;
    while (true) {
        const size_t blank = description.find(' ', from);
        words.push_back(
            description.substr(from, blank == std::string::npos ? std::string::npos : blank - from));
        if (blank == std::string::npos)
            break;
        from = blank + 1;
    }
    hasThirdWord = words.size() >= 3;
    if (!hasThirdWord)
        return std::nullopt;
    return Parse(Trim(words[2]) + ".0");
}

std::strong_ordering DeviceVersion::operator<=>(const DeviceVersion& other) const {
    for (size_t i = 0; i < _parts.size(); ++i)
        if (const auto order = _parts[i] <=> other._parts[i]; order != 0)
            return order;
    return std::strong_ordering::equal;
}

std::string DeviceVersion::ToString() const {
    std::string text;
    for (int64_t part : _parts) {
        if (part < 0)
            break;
        if (!text.empty())
            text += '.';
        text += std::to_string(part);
    }
    return text;
}
