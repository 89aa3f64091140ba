// Paging through items with and without static page indexes.

#include "core/ui/Paginator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace paginator_test {

namespace {

struct Item : IPageable {
    explicit Item(int v) : value(v) {}
    int value;
};

// Seven items with the values 0 to 6 in pages of three. Seven is not a multiple of three, so the
// two index modes differ on the last page.
Paginator Seven(bool staticIndexes) {
    std::vector<std::shared_ptr<IPageable>> items;
    for (int i = 0; i < 7; ++i)
        items.push_back(std::make_shared<Item>(i));
    return Paginator(3, staticIndexes, items);
}

std::vector<int> Current(const Paginator& p) {
    std::vector<int> out;
    for (const auto& item : p.GetCurrent())
        out.push_back(static_cast<const Item&>(*item).value);
    return out;
}

}  // namespace

// With static indexes pages start at fixed multiples of the page size, here 0, 3 and 6, so the
// third page holds just the value 6.
TEST(PaginatorTest, StaticIndexesLeaveAPartialLastPage) {
    Paginator p = Seven(true);
    EXPECT_EQ(Current(p), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(p.currentPageDisplayNumber(), 1);
    EXPECT_FALSE(p.HasPreviousPage());
    ASSERT_TRUE(p.TryNextPage());
    EXPECT_EQ(Current(p), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(p.currentPageDisplayNumber(), 2);
    ASSERT_TRUE(p.TryNextPage());
    EXPECT_EQ(Current(p), (std::vector<int>{6}));
    EXPECT_EQ(p.currentPageDisplayNumber(), 3);
    EXPECT_FALSE(p.HasNextPage());
    // Only an index past the end stops it: callers ask HasNextPage first.
    EXPECT_TRUE(p.TryNextPage());
    // From index 6 the step gives 6 + 3 = 9, past the seven items. The current page is then empty,
    // and a further step from 9 is refused.
    EXPECT_EQ(p.currentPageDataIndex(), 9);
    EXPECT_TRUE(Current(p).empty());
    EXPECT_FALSE(p.TryNextPage());
}

TEST(PaginatorTest, WithoutStaticIndexesTheLastPageIsFull) {
    Paginator p = Seven(false);
    ASSERT_TRUE(p.TryNextPage());
    ASSERT_TRUE(p.TryNextPage());
    // The next start would be 3 + 3 = 6, but it is pulled back to 7 - 3 = 4 so that the page stays
    // full. It overlaps the page before it, which showed 3, 4 and 5.
    EXPECT_EQ(p.currentPageDataIndex(), 4);
    EXPECT_EQ(p.currentPageDisplayNumber(), 3);
    EXPECT_EQ(Current(p), (std::vector<int>{4, 5, 6}));
    EXPECT_FALSE(p.HasNextPage());
    ASSERT_TRUE(p.TryPreviousPage());
    // Stepping back subtracts the page size from the pulled-back index, 4 - 3 = 1, and the next
    // step back stops at 0 instead of going negative.
    EXPECT_EQ(p.currentPageDataIndex(), 1);
    EXPECT_EQ(p.currentPageDisplayNumber(), 1);
    ASSERT_TRUE(p.TryPreviousPage());
    EXPECT_EQ(p.currentPageDataIndex(), 0);
    EXPECT_FALSE(p.TryPreviousPage());
}

TEST(PaginatorTest, GetCurrentReflectsTheListAndClearEmptiesIt) {
    Paginator p(2, true);
    EXPECT_TRUE(Current(p).empty());
    EXPECT_FALSE(p.TryNextPage());
    p.Add(std::make_shared<Item>(1));
    p.Add({std::make_shared<Item>(2), std::make_shared<Item>(3)});
    EXPECT_EQ(Current(p), (std::vector<int>{1, 2}));
    EXPECT_EQ(p.total(), 3);
    ASSERT_TRUE(p.TryNextPage());
    // Clear also sets the page size to 0, so items added afterwards are paged with that size until
    // it is set again.
    p.Clear();
    EXPECT_EQ(p.pageSize(), 0);
    EXPECT_EQ(p.total(), 0);
    EXPECT_EQ(p.currentPageDisplayNumber(), 2);  // the display number is left as it was
    // A page size of 0 never divides by zero.
    p.Add(std::make_shared<Item>(4));
    EXPECT_TRUE(p.TryNextPage());
    EXPECT_EQ(p.currentPageDisplayNumber(), 1);
}

}  // namespace paginator_test
