#pragma once
// The news for tests: installs itself while it lives; answers GetNews at once
// (or holds the answer back until Answer), and records what was marked seen.

#include <functional>
#include <string>
#include <vector>

#include "platform/ports/NewsService.h"

namespace Testing {

class FakeNewsService final : public NewsService {
public:
    FakeNewsService() { SetInstance(this); }
    ~FakeNewsService() override { SetInstance(nullptr); }

    void GetNews(std::function<void()> onComplete, std::function<void()> onError) override {
        complete = std::move(onComplete);
        error = std::move(onError);
        if (!holdAnswer)
            Answer();
    }
    // Answers the last request: the error when failing, else the completion.
    void Answer() {
        if (fail) {
            if (auto answer = error)
                answer();
        } else if (auto answer = complete) {
            answer();
        }
    }
    bool hasNews() const override { return !items.empty(); }
    const std::vector<NewsData>& news() const override { return items; }
    void MarkNewsAsSeen(const NewsData& item) override { seen.push_back(item.id); }

    std::vector<NewsData> items;
    std::vector<int32_t> seen;
    bool fail = false;
    bool holdAnswer = false;
    std::function<void()> complete, error;
};

}  // namespace Testing
