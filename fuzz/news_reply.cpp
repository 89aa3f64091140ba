// The news route's reply from our server: any bytes, read as JSON with the
// depth bound, then as the news list. A list that is taken holds at most the
// bound of items, each with an id from 0 and texts within their bounds, and
// its latest id is the highest one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Json.h"
#include "platform/records/NewsReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<Engine::Json> json = Engine::TryParseJson(text);
    if (!json)
        return 0;
    std::string why;
    const auto parsed = NewsReply::ParseNews(*json, &why);
    if (!parsed) {
        if (why.empty())
            std::abort();
        return 0;
    }
    if (parsed->news.size() > NewsReply::kMaxItems)
        std::abort();
    int32_t latest = NewsReply::DEFAULT_LATEST_SEEN_NEWS_ID;
    for (const NewsData& item : parsed->news) {
        if (item.id < 0 || item.text.size() > NewsReply::kMaxTextBytes ||
            item.imageUrl.size() > NewsReply::kMaxFieldBytes ||
            item.buttonText.size() > NewsReply::kMaxFieldBytes ||
            item.buttonUrl.size() > NewsReply::kMaxFieldBytes)
            std::abort();
        latest = std::max(latest, item.id);
    }
    if (latest != parsed->latestNewsId)
        std::abort();
    return 0;
}
