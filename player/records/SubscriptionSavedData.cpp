/*
 * Keeps a small text dictionary for each subscription product and converts seconds and dates to
 * and from the strings in it. The public getters and setters go through Read and Write, which
 * fetch the dictionary by product id and create it on first use. An empty id has no dictionary, so
 * reads find nothing and writes do nothing. Text that cannot be parsed is logged and left in
 * place.
 */
#include "player/records/SubscriptionSavedData.h"

#include <charconv>
#include <stdexcept>

#include "core/Debug.h"

MOORFIELD_GSOBJECT_TYPE(SubscriptionSavedData, Moorfield::GenericStore::GSObject, "SubscriptionSavedData");
MOORFIELD_GSOBJECT_DICTIONARY_TYPE(std::string, std::string);

namespace {

// The invariant culture's general form: 03/05/2024 14:07:09.
constexpr const char* kInvariantGeneral = "MM/dd/yyyy HH:mm:ss";
// The en-US general form: 3/5/2024 2:07:09 PM.
constexpr const char* kUsGeneral = "M/d/yyyy h:mm:ss tt";

// The exception is built only to be logged; nothing is thrown.
void LogFault(const std::string& message) {
    Moorfield::Core::Debug::LogException(std::runtime_error(message));
}

}  // namespace

SubscriptionSavedData::SubscriptionSavedData() = default;

std::shared_ptr<SubscriptionSavedData::ProductDictionary> SubscriptionSavedData::SubscriptionDataDictionary(
    const std::string& productId) {
    if (productId.empty())
        return nullptr;
    try {
        // The factory supplies a new dictionary when the product has none, so even a plain read
        // can add an empty entry to the record.
        return GetProperty<std::shared_ptr<ProductDictionary>>(
            [] { return std::make_shared<ProductDictionary>(); }, productId);
    } catch (const Moorfield::Core::InvalidCastException&) {
        // Something else under the product's key: a fresh dictionary takes its place.
        Moorfield::Core::Debug::LogError("#SubscriptionSavedData# the record of " + productId +
                                         " is not a dictionary; it starts again empty");
        auto fresh = std::make_shared<ProductDictionary>();
        // The replacement is stored as well as returned; otherwise later writes to it would be
        // lost and the cast would fail again on the next call.
        SetProperty(fresh, productId);
        return fresh;
    }
}

// No value means that the key is absent, while a stored empty string comes back as an empty
// string. SaveFirstUnlockedDate relies on this difference.
std::optional<std::string> SubscriptionSavedData::Read(const std::string& productId, const char* key) {
    const auto dictionary = SubscriptionDataDictionary(productId);
    std::string value;
    if (dictionary == nullptr || !dictionary->TryGetValue(key, value))
        return std::nullopt;
    return value;
}

void SubscriptionSavedData::Write(const std::string& productId, const char* key, const std::string& text) {
    const auto dictionary = SubscriptionDataDictionary(productId);
    if (dictionary == nullptr)
        return;
    if (dictionary->ContainsKey(key))
        dictionary->SetItem(key, text);
    else
        dictionary->Add(key, text);
}

int32_t SubscriptionSavedData::GetUnrealizedCollectProgress(const std::string& productId) {
    const std::optional<std::string> text = Read(productId, UNREALIZED_COLLECT_PROGRESS);
    if (!text || text->empty())
        return 0;
    int32_t seconds = 0;
    const char* end = text->data() + text->size();
    const auto [last, error] = std::from_chars(text->data(), end, seconds);
    // from_chars stops at the first character that does not fit, so "12x" yields 12 with last
    // short of the end and is rejected. Numbers too large for 32 bits set the error, and negative
    // ones are refused here.
    if (error != std::errc() || last != end || seconds < 0) {
        LogFault("#SubscriptionSavedData# unrealized collect progress of " + productId +
                 " does not read: \"" + *text + "\"");
        return 0;
    }
    return seconds;
}

void SubscriptionSavedData::SaveUnrealizedCollectProgress(const std::string& productId, int32_t seconds) {
    // A negative count is stored as 0, because the getter would reject it as unreadable.
    Write(productId, UNREALIZED_COLLECT_PROGRESS, std::to_string(seconds < 0 ? 0 : seconds));
}

bool SubscriptionSavedData::SaveFirstUnlockedDate(const std::string& productId) {
    try {
        // Any stored text blocks the write, even one that does not parse as a date, so an existing
        // entry is never overwritten here.
        if (Read(productId, FIRST_UNLOCK_DATE))
            return false;
        // For an empty id Write would do nothing, and without this test the method would still
        // report success.
        if (SubscriptionDataDictionary(productId) == nullptr)
            return false;
        Write(productId, FIRST_UNLOCK_DATE, Engine::DateTime::Now().ToString(kInvariantGeneral));
        return true;
    } catch (const std::exception& error) {
        LogFault(std::string("#SubscriptionSavedData# ") + error.what());
        return false;
    }
}

// Absent and unreadable both give no value, but only unreadable text is logged.
std::optional<Engine::DateTime> SubscriptionSavedData::ReadDate(const std::string& productId,
                                                                const char* key) {
    const std::optional<std::string> text = Read(productId, key);
    if (!text)
        return std::nullopt;
    Engine::DateTime date;
    if (!Engine::DateTime::TryParse(*text, date)) {
        LogFault(std::string("#SubscriptionSavedData# ") + key + " of " + productId + " does not read: \"" +
                 *text + "\"");
        return std::nullopt;
    }
    return date;
}

std::optional<Engine::DateTime> SubscriptionSavedData::TryGetFirstUnlockedDate(const std::string& productId) {
    return ReadDate(productId, FIRST_UNLOCK_DATE);
}

void SubscriptionSavedData::SaveEndDate(const std::string& productId, Engine::DateTime date) {
    const std::string text = date.ToString(kInvariantGeneral);
    // An absent entry compares unequal to any text, so the first date is written. Repeating the
    // same date leaves the record untouched; the comparison is on text and therefore in whole
    // seconds.
    if (Read(productId, CURRENT_END_DATE) != text)
        Write(productId, CURRENT_END_DATE, text);
}

void SubscriptionSavedData::SaveCancelledDate(const std::string& productId, Engine::DateTime date) {
    // This date is kept in the 12-hour form, unlike the other two. The same form must be used for
    // the comparison and the write, or an unchanged date would look new each time.
    const std::string text = date.ToString(kUsGeneral);
    if (Read(productId, LAST_CANCELLED_DATE) != text)
        Write(productId, LAST_CANCELLED_DATE, text);
}

std::optional<Engine::DateTime> SubscriptionSavedData::TryGetEndDate(const std::string& productId) {
    return ReadDate(productId, CURRENT_END_DATE);
}

std::optional<Engine::DateTime> SubscriptionSavedData::TryGetCancelledDate(const std::string& productId) {
    return ReadDate(productId, LAST_CANCELLED_DATE);
}

// Also removes the first unlock date, so SaveFirstUnlockedDate can store a new one afterwards.
void SubscriptionSavedData::Clear(const std::string& productId) {
    if (const auto dictionary = SubscriptionDataDictionary(productId))
        dictionary->Clear();
}
