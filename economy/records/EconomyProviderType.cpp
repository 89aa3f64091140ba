/*
 * Keeps one registry of provider types, found by stored name or by C++ type, and computes the hash
 * of economy names. The registry's list owns the entries and both indexes point into it, so
 * Register must update them together. The hash works on UTF-16 units rather than bytes, which is
 * why the text is decoded first.
 */
#include "economy/records/EconomyProviderType.h"

#include <map>
#include <memory>
#include <unordered_map>
#include "engine/Wiring.h"

namespace {

struct Registry {
    std::vector<std::unique_ptr<EconomyProviderType>> entries;
    std::map<std::string, EconomyProviderType*, std::less<>> byName;
    std::unordered_map<std::type_index, EconomyProviderType*> byType;
};

Registry& TheRegistry() {
    return Engine::Wired<Registry>("economy");
}

// The UTF-16 code units of UTF-8 text; a byte that starts no valid sequence
// counts as U+FFFD, as the platform's decoder reads it.
std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length; 0 marks a byte that cannot start one, such as
        // 0x80.
        size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t code = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        // The length is checked against the end first, so the loop never reads past a cut-off
        // sequence.
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            valid = (c & 0xC0) == 0x80;
            code = (code << 6) | (c & 0x3F);
        }
        if (valid) {
            static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
            // Rejects overlong forms, surrogates and values above U+10FFFF. The bytes C0 80 decode
            // to 0, below the two-byte minimum 0x80, so they are refused.
            valid = code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        }
        if (!valid) {
            out.push_back(u'\uFFFD');
            // Only one byte is skipped, so each remaining byte of a bad sequence is judged afresh:
            // C0 80 yields two U+FFFD.
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, giving D83D and DE00.
            code -= 0x10000;
            out.push_back(char16_t(0xD800 + (code >> 10)));
            out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(char16_t(code));
        }
        i += length;
    }
    return out;
}

}  // namespace

const EconomyProperty* EconomyProviderType::FindProperty(std::string_view propertyName) const {
    for (const EconomyProperty& property : _properties)
        if (property.name == propertyName)
            return &property;
    return nullptr;
}

const EconomyProviderType& EconomyProviderType::Register(std::type_index type, std::string name,
                                                         std::vector<EconomyProperty> properties) {
    Registry& registry = TheRegistry();
    if (auto it = registry.byType.find(type); it != registry.byType.end()) {
        // Entries are never removed (references keep pointers to them): replace in place.
        EconomyProviderType& entry = *it->second;
        // The old name must be erased while the entry still holds it; after the move the key would
        // be lost.
        registry.byName.erase(entry._name);
        entry._name = std::move(name);
        entry._properties = std::move(properties);
        registry.byName[entry._name] = &entry;
        return entry;
    }
    // Each entry has its own allocation, so its address stays valid when the vector grows. Plain
    // new is used because the constructor is private.
    registry.entries.push_back(std::unique_ptr<EconomyProviderType>(
        new EconomyProviderType(type, std::move(name), std::move(properties))));
    EconomyProviderType& entry = *registry.entries.back();
    registry.byType[type] = &entry;
    registry.byName[entry._name] = &entry;
    return entry;
}

const EconomyProviderType* EconomyProviderType::Find(std::string_view name) {
    const Registry& registry = TheRegistry();
    auto it = registry.byName.find(name);
    return it == registry.byName.end() ? nullptr : it->second;
}

const EconomyProviderType* EconomyProviderType::Find(std::type_index type) {
    const Registry& registry = TheRegistry();
    auto it = registry.byType.find(type);
    return it == registry.byType.end() ? nullptr : it->second;
}

int32_t GetEconomyStringHash(std::string_view name) {
    const std::u16string units = ToUtf16(name);
    uint32_t h1 = 5381;
    uint32_t h2 = 5381;
    // Even-placed units feed h1 and odd-placed ones h2. A zero unit ends the hash, so text after
    // it does not count. For "a", h1 becomes 5381 * 33 xor 97 = 177604 and h2 stays 5381.
    for (size_t i = 0; i < units.size() && units[i] != 0; i += 2) {
        h1 = (h1 * 33) ^ units[i];
        if (i + 1 >= units.size() || units[i + 1] == 0)
            break;
        h2 = (h2 * 33) ^ units[i + 1];
    }
    // The sum wraps modulo 2^32 in unsigned arithmetic, and the result may be negative.
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}
