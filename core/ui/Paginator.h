#pragma once
// Paginator: pages through a list of items a fixed number at a time, for
// screens with previous and next buttons.
//
// With static page indexes pages start at multiples of the page size, so the
// last one may be partial; without, the last page is shifted back so that it
// is full. TryNextPage refuses only once the index is past the end, so a
// caller asks HasNextPage first.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

// Marks an item as pageable.
class IPageable {
public:
    virtual ~IPageable() = default;
};

class Paginator {
public:
    Paginator(int32_t pageSize, bool enforceStaticPageIndexes,
              std::vector<std::shared_ptr<IPageable>> initialItems = {});

    int32_t pageSize() const { return _pageSize; }
    // One-based.
    int32_t currentPageDisplayNumber() const { return _currentPageDisplayNumber + 1; }
    int32_t total() const { return int32_t(_data.size()); }
    int32_t currentPageDataIndex() const { return _currentPageDataIndex; }

    void Add(std::shared_ptr<IPageable> item);
    void Add(const std::vector<std::shared_ptr<IPageable>>& items);

    // The items of the current page, as the list holds them now.
    std::vector<std::shared_ptr<IPageable>> GetCurrent() const;

    bool HasNextPage() const;
    bool HasPreviousPage() const;
    bool TryNextPage();
    bool TryPreviousPage();
    // Empties the list and sets the page size and index to 0.
    void Clear();

private:
    int32_t DisplayNumberOf(int32_t index) const;

    int32_t _pageSize;
    bool _enforceStaticPageIndexes;
    int32_t _currentPageDataIndex = 0;
    int32_t _currentPageDisplayNumber = 0;
    std::vector<std::shared_ptr<IPageable>> _data;
};
