#pragma once
// One in-game news item as the news service hands it out.

#include <cstdint>
#include <string>

struct NewsData {
    int32_t id = 0;
    bool forceView = false;
    std::string imageUrl;
    std::string text;
    std::string buttonText;
    std::string buttonUrl;
};
