#pragma once
// The in-game news as the news dialog reads them: the cached items, their
// download, and the player's last seen item. The platform subsystem installs
// the implementation; with none installed the dialog shows its default news.
//
// Threading: main thread; the download's answer arrives on it.

#include <functional>
#include <string>
#include <vector>

#include "platform/records/NewsData.h"

class NewsService {
public:
    virtual ~NewsService() = default;

    static NewsService* instance();
    // Installs the service (null removes it); the caller keeps ownership.
    static void SetInstance(NewsService* service);
    // Removes the service when it is the one installed.
    static void Uninstall(const NewsService* service);

    // Downloads the news when none are cached, else completes at once.
    virtual void GetNews(std::function<void()> onComplete, std::function<void()> onError) = 0;
    virtual bool hasNews() const = 0;
    virtual const std::vector<NewsData>& news() const = 0;
    // Raises the player's last viewed news id to the item's when that is higher.
    virtual void MarkNewsAsSeen(const NewsData& item) = 0;
};
