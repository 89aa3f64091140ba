/*
 * Keeps a start index into a list and cuts pages from it on demand. TryNextPage and
 * TryPreviousPage move that index and derive the display number from it, while GetCurrent only
 * reads. The index may lie past the end, so GetCurrent clamps it.
 */
#include "core/ui/Paginator.h"

#include <algorithm>
#include <limits>

Paginator::Paginator(int32_t pageSize, bool enforceStaticPageIndexes,
                     std::vector<std::shared_ptr<IPageable>> initialItems)
    : _pageSize(pageSize),
      _enforceStaticPageIndexes(enforceStaticPageIndexes),
      _data(std::move(initialItems)) {}

void Paginator::Add(std::shared_ptr<IPageable> item) {
    _data.push_back(std::move(item));
}

void Paginator::Add(const std::vector<std::shared_ptr<IPageable>>& items) {
    _data.insert(_data.end(), items.begin(), items.end());
}

std::vector<std::shared_ptr<IPageable>> Paginator::GetCurrent() const {
    const int64_t begin = std::clamp<int64_t>(_currentPageDataIndex, 0, total());
    // Summed in 64 bits so that a large page size cannot overflow; a negative one gives an empty
    // page.
    const int64_t end = std::min<int64_t>(total(), begin + std::max<int64_t>(_pageSize, 0));
    return {_data.begin() + begin, _data.begin() + end};
}

bool Paginator::HasNextPage() const {
    // With 10 items and pages of 4, index 4 has a next page (4 < 6) and index 8 has none.
    return int64_t(_currentPageDataIndex) < int64_t(total()) - _pageSize;
}

bool Paginator::HasPreviousPage() const {
    return _currentPageDataIndex > 0;
}

int32_t Paginator::DisplayNumberOf(int32_t index) const {
    // Clear sets the page size to 0, which must not become a divisor.
    return _pageSize == 0 ? 0 : index / _pageSize;
}

bool Paginator::TryNextPage() {
    if (_currentPageDataIndex >= total())
        return false;
    // Held below the integer limit: a huge page size must not wrap the index.
    const int64_t next = int64_t(_currentPageDataIndex) + _pageSize;
    _currentPageDataIndex = int32_t(std::clamp<int64_t>(next, 0, std::numeric_limits<int32_t>::max()));
    // Taken before the shift below: with 10 items and pages of 4, moving on from index 4 reaches
    // 8, display number 2; the index is then pulled back to 6, which would divide to 1.
    _currentPageDisplayNumber = DisplayNumberOf(_currentPageDataIndex);
    if (!_enforceStaticPageIndexes) {
        const int32_t lastFull = int32_t(std::max<int64_t>(int64_t(total()) - _pageSize, 0));
        if (_currentPageDataIndex > lastFull)
            _currentPageDataIndex = lastFull;
    }
    return true;
}

bool Paginator::TryPreviousPage() {
    if (_currentPageDataIndex == 0)
        return false;
    _currentPageDataIndex = int32_t(std::max<int64_t>(int64_t(_currentPageDataIndex) - _pageSize, 0));
    _currentPageDisplayNumber = DisplayNumberOf(_currentPageDataIndex);
    return true;
}

void Paginator::Clear() {
    _pageSize = 0;
    _currentPageDataIndex = 0;
    _data.clear();
}
