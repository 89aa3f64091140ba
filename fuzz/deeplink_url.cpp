// Deep links from outside the game: any bytes. A link the parser takes is
// bounded, printable and well escaped, has a scheme, each key once, and keys
// and values that are pieces of the text as written; the scheme check of the
// configured list agrees with the parser's scheme.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/records/DeeplinkConfigurationData.h"
#include "platform/records/DeeplinkURLData.h"

using Features::Deeplink::DeeplinkConfigurationData;
using Features::Deeplink::DeeplinkParserUtility;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto parsed = DeeplinkParserUtility::ParseURL(url, &why);
    DeeplinkConfigurationData config;
    config.deeplinkHost.resize(1);
    config.deeplinkHost[0].scheme = "moorfield";
    const std::string scheme = DeeplinkParserUtility::SchemeOf(url);
    if (config.AcceptsScheme(url) != (scheme == "moorfield"))
        std::abort();
    if (!parsed) {
        if (why.empty())
            std::abort();
        return 0;
    }
    if (url.size() > DeeplinkParserUtility::kMaxLinkBytes || scheme.empty() ||
        !DeeplinkParserUtility::Problem(url).empty() || url.find('?') == std::string::npos)
        std::abort();
    if (parsed->argsKeyValue.size() > DeeplinkParserUtility::kMaxPairs)
        std::abort();
    std::set<std::string> keys;
    for (const auto& [key, value] : parsed->argsKeyValue) {
        if (key.empty() || !keys.insert(key).second || key.size() > DeeplinkParserUtility::kMaxPartBytes ||
            value.size() > DeeplinkParserUtility::kMaxPartBytes)
            std::abort();
        if (url.find(key + "=" + value) == std::string::npos)
            std::abort();
        if (parsed->GetValue(key) != value)
            std::abort();
    }
    parsed->ActionateArgs();
    if (parsed->ActionsQueue.size() > parsed->argsKeyValue.size())
        std::abort();
    return 0;
}
