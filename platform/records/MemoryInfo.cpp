/*
 * Turns a map of strings into a memory sample and a JSON object into thresholds and an interval,
 * then weighs one against the other to give a risk level. Reading is lenient: a bad value costs
 * only its own field, while a missing map key or a JSON value that is no object gives no record.
 * RiskOf takes its percentage from FreeShareOf and tests it against the thresholds. No state is
 * kept between calls.
 */
#include "platform/records/MemoryInfo.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace Services::MemoryWatcher {

namespace {

// The whole trimmed text must be one decimal number. Spaces are trimmed by hand because from_chars
// skips none. " 42 " gives 42, while "42MB", "+42", an empty text and a number too large for T all
// give 0, so the caller cannot tell a bad value from a real zero.
template <class T>
T ParseInt(const std::string& text) {
    T value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // The cast matters: isspace is undefined for a negative char, which a byte above 127 can be.
    while (begin < end && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(end[-1])))
        --end;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end)
        return 0;
    return value;
}

// Works on its own copy, so lowering the case in place leaves the caller's text alone. "TRUE" is
// true; unlike ParseInt it trims nothing, so " true" is false, and so is "1".
bool ParseBool(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "true";
}

// The value is read in 64 bits and range-checked before it is narrowed: 3000000000 gives the
// fallback instead of a wrapped negative number. A number written with a fraction, such as 20.0,
// is no integer and gives the fallback too.
int32_t IntField(const Engine::Json& json, const char* key, int32_t fallback) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number_integer())
        return fallback;
    const int64_t value = found->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return fallback;
    return static_cast<int32_t>(value);
}

}  // namespace

std::optional<MemoryInfo> MemoryInfo::FromMap(const std::map<std::string, std::string>& values) {
    // Every key is checked before the first read, so none of the at() calls below can throw. Extra
    // keys are ignored.
    for (const char* key : {KEY_TIMESTAMP, KEY_MEMORY_AVAILABLE, KEY_TOTAL_MEMORY, KEY_TOTAL_PSS,
                            KEY_LAST_TRIM_LEVEL, KEY_TOTAL_PRIVATE_DIRTY, KEY_TOTAL_SHARED_DIRTY,
                            KEY_NATIVE_PSS, KEY_DALVIK_PSS, KEY_OTHER_PSS, KEY_THRESHOLD, KEY_LOW_MEMORY})
        if (!values.contains(key))
            return std::nullopt;
    MemoryInfo info;
    info.Timestamp = ParseInt<int64_t>(values.at(KEY_TIMESTAMP));
    info.MemoryAvailable = ParseInt<int64_t>(values.at(KEY_MEMORY_AVAILABLE));
    info.TotalMemory = ParseInt<int64_t>(values.at(KEY_TOTAL_MEMORY));
    info.TotalPSS = ParseInt<int64_t>(values.at(KEY_TOTAL_PSS));
    info.LastTrimLevel = ParseInt<int32_t>(values.at(KEY_LAST_TRIM_LEVEL));
    info.TotalPrivateDirty = ParseInt<int64_t>(values.at(KEY_TOTAL_PRIVATE_DIRTY));
    info.TotalSharedDirty = ParseInt<int64_t>(values.at(KEY_TOTAL_SHARED_DIRTY));
    info.NativePSS = ParseInt<int64_t>(values.at(KEY_NATIVE_PSS));
    info.DalvikPSS = ParseInt<int64_t>(values.at(KEY_DALVIK_PSS));
    info.OtherPSS = ParseInt<int64_t>(values.at(KEY_OTHER_PSS));
    info.Threshold = ParseInt<int64_t>(values.at(KEY_THRESHOLD));
    info.LowMemory = ParseBool(values.at(KEY_LOW_MEMORY));
    return info;
}

std::string MemoryInfo::ToString() const {
    // An empty unit adds no trailing space: the timestamp line ends at its number, while a PSS of
    // 2048 reads "Total PSS: 2048 KB".
    const auto line = [](const char* label, const std::string& value, const char* unit) {
        return std::string("\n") + label + ": " + value + (unit[0] != '\0' ? std::string(" ") + unit : "");
    };
    return std::string("MemoryInfo:") + line("Timestamp", std::to_string(Timestamp), "") +
           line("Memory Available", std::to_string(MemoryAvailable), "MB") +
           line("Total Memory", std::to_string(TotalMemory), "MB") +
           line("Total PSS", std::to_string(TotalPSS), "KB") +
           line("Last Trim Level", std::to_string(LastTrimLevel), "") +
           line("Total Private Dirty", std::to_string(TotalPrivateDirty), "KB") +
           line("Total Shared Dirty", std::to_string(TotalSharedDirty), "KB") +
           line("Native PSS", std::to_string(NativePSS), "KB") +
           line("Dalvik PSS", std::to_string(DalvikPSS), "KB") +
           line("Other PSS", std::to_string(OtherPSS), "KB") +
           line("Threshold", std::to_string(Threshold), "MB") +
           line("Low Memory", LowMemory ? "True" : "False", "");
}

std::optional<MemoryWatcherSettings> MemoryWatcherSettings::FromJson(const Engine::Json& json) {
    if (!json.is_object())
        return std::nullopt;
    MemoryWatcherSettings settings;
    if (const auto found = json.find("isEnabled"); found != json.end() && found->is_boolean())
        settings.isEnabled = found->get<bool>();
    settings.LowRiskThreshold = IntField(json, "LowRiskThreshold", settings.LowRiskThreshold);
    settings.MediumRiskThreshold = IntField(json, "MediumRiskThreshold", settings.MediumRiskThreshold);
    settings.HighRiskThreshold = IntField(json, "HighRiskThreshold", settings.HighRiskThreshold);
    // The floor is applied after the fallback: 250 becomes 1000, and a missing field keeps its
    // default of 60000.
    settings.MemoryCheckIntervalMillis = std::max<int32_t>(
        1000, IntField(json, "MemoryCheckIntervalMillis", settings.MemoryCheckIntervalMillis));
    return settings;
}

// Both sides become float before the division, which would otherwise drop the fraction: 1500 of
// 6000 gives 25. A total of zero gives an infinity or NaN, which RiskOf filters out.
float FreeShareOf(const MemoryInfo& sample) {
    return static_cast<float>(sample.MemoryAvailable) / static_cast<float>(sample.TotalMemory) * 100.0f;
}

// The most severe level is tested first and the first match decides. With the defaults 20, 50 and
// 70, a share of 20 is HighRisk, 25 is MediumRisk and 71 is NoRisk. Testing LowRisk first would
// report a share of 10 as LowRisk.
MemoryRiskLevel RiskOf(const MemoryInfo& sample, const MemoryWatcherSettings& settings) {
    const float share = FreeShareOf(sample);
    // A sample whose total did not parse has a total of zero and ends here.
    if (!std::isfinite(share))
        return MemoryRiskLevel::NoRisk;
    if (share <= static_cast<float>(settings.HighRiskThreshold))
        return MemoryRiskLevel::HighRisk;
    if (share <= static_cast<float>(settings.MediumRiskThreshold))
        return MemoryRiskLevel::MediumRisk;
    if (share <= static_cast<float>(settings.LowRiskThreshold))
        return MemoryRiskLevel::LowRisk;
    return MemoryRiskLevel::NoRisk;
}

}  // namespace Services::MemoryWatcher
