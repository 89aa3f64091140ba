#pragma once
// The reply of our server's news route ("getNews"): {"news": [item, ...]},
// each item with "newsId" (a whole number, or a text holding one), "forceView"
// (true or false) and the texts "imageUrl", "body", "urlText" and "url" (empty
// for no link). Every item must carry all six keys with those types, or the
// whole reply is refused: no item of a broken reply is shown.
//
// Outside text, read bounded: at most kMaxItems items; an id from 0 to
// INT32_MAX; each text at most kMaxTextBytes (the body) or kMaxFieldBytes
// (the others). A reply without "news", or whose "news" is not a non-empty
// array, is an empty list.
//
// Threading: any thread (pure functions).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "platform/records/NewsData.h"

namespace NewsReply {

inline constexpr const char* NEWS_KEY = "news";
inline constexpr const char* NEWS_ID_KEY = "newsId";
inline constexpr const char* NEWS_FORCE_VIEW_KEY = "forceView";
inline constexpr const char* NEWS_IMAGE_URL_KEY = "imageUrl";
inline constexpr const char* NEWS_TEXT_KEY = "body";
inline constexpr const char* NEWS_BUTTON_TEXT_KEY = "urlText";
inline constexpr const char* NEWS_BUTTON_URL_KEY = "url";
inline constexpr int32_t DEFAULT_LATEST_SEEN_NEWS_ID = -1;

inline constexpr size_t kMaxItems = 50;
inline constexpr size_t kMaxTextBytes = 8000;
inline constexpr size_t kMaxFieldBytes = 2048;

struct Parsed {
    std::vector<NewsData> news;
    // The highest id of the list; DEFAULT_LATEST_SEEN_NEWS_ID for an empty one.
    int32_t latestNewsId = DEFAULT_LATEST_SEEN_NEWS_ID;
};

// The list, or none with the reason in `why`.
std::optional<Parsed> ParseNews(const Engine::Json& reply, std::string* why = nullptr);

}  // namespace NewsReply
