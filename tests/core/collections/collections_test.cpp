/*
 * Pins down the array, list and comparer helpers by running them on small int32_t inputs whose
 * results are worked out by hand. Refusals count as results too, so bad ranges and indices are
 * checked by exception type and once by message. The tests that check a shuffled or drawn order
 * call Engine::Random::InitState first, because the helpers draw from that shared generator and
 * the outcome would otherwise depend on earlier draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/collections/ArrayExtensions.h"
#include "core/collections/BaseSortComparer.h"
#include "core/collections/EndlessShuffledList.h"
#include "core/collections/ListExtensions.h"

namespace collections_test {

using Ints = std::vector<int32_t>;

// The stop is exclusive: 0 to 5 by 2 gives 0, 2, 4, and -2 to 1 by 2 stops after 0 because 2 lies
// past 1. When start equals stop the result is empty whatever the step, even 0 or -7. With
// different ends, a step of 0 or one leading away from the stop throws.
TEST(ArrayExtensionsTest, RangeTable) {
    struct Case {
        int32_t start, stop, step;
        Ints values;
    };
    const Case cases[] = {
        {0, 5, 1, {0, 1, 2, 3, 4}},
        {5, 2, -1, {5, 4, 3}},
        {0, 5, 2, {0, 2, 4}},
        {3, 3, 0, {}},
        {3, 3, -7, {}},
        {-2, 1, 2, {-2, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArrayExtensions::Range(c.start, c.stop, c.step), c.values);
    EXPECT_EQ(ArrayExtensions::Range(3), (Ints{0, 1, 2}));
    EXPECT_THROW(ArrayExtensions::Range(0, 5, -1), std::invalid_argument);
    EXPECT_THROW(ArrayExtensions::Range(0, 5, 0), std::invalid_argument);
    EXPECT_THROW(ArrayExtensions::Range(5, 0, 1), std::invalid_argument);
}

TEST(ArrayExtensionsTest, SliceJoinSwapPull) {
    const Ints a = {1, 2, 3, 4};
    EXPECT_EQ(ArrayExtensions::Concat(a, Ints{9}), (Ints{1, 2, 3, 4, 9}));
    EXPECT_EQ(ArrayExtensions::Slice(a, 1, 3), (Ints{2, 3}));
    EXPECT_EQ(ArrayExtensions::Slice(a, 2), (Ints{3, 4}));
    // A start equal to the size is still valid and gives an empty slice; an end past the size is
    // refused, not clamped.
    EXPECT_EQ(ArrayExtensions::Slice(a, 4), Ints{});
    EXPECT_THROW(ArrayExtensions::Slice(a, 3, 5), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(ArrayExtensions::Slice(a, -1, 2), Engine::ArgumentOutOfRangeException);
    // The second argument is how many leading items stay before the new ones are appended: 0 keeps
    // none, 3 keeps 1, 2, 3.
    EXPECT_EQ(ArrayExtensions::SliceAndConcat(a, 0, Ints{7}), (Ints{7}));
    EXPECT_EQ(ArrayExtensions::SliceAndConcat(a, 3, Ints{7}), (Ints{1, 2, 3, 7}));
    // The message is compared as well as the type, so this needs a try block; FAIL covers the case
    // where nothing is thrown.
    try {
        ArrayExtensions::SliceAndConcat(a, 4, Ints{7});  // the whole array is refused
        FAIL();
    } catch (const Engine::ArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "'sliceEnd' is out of range.");
    }
    // Swap changes its argument in place, so it works on a copy and leaves a intact for the Pull
    // checks.
    Ints b = a;
    ArrayExtensions::Swap(b, 0, 3);
    EXPECT_EQ(b, (Ints{4, 2, 3, 1}));
    EXPECT_THROW(ArrayExtensions::Swap(b, 0, 4), Engine::ArgumentOutOfRangeException);
    // Pull picks by index and allows repeats: indices 3, 0, 3 give 4, 1, 4.
    EXPECT_EQ(ArrayExtensions::Pull(a, Ints{3, 0, 3}), (Ints{4, 1, 4}));
    EXPECT_THROW(ArrayExtensions::Pull(a, Ints{4}), Engine::ArgumentOutOfRangeException);
}

TEST(ArrayExtensionsTest, PermutationsInLexicographicOrder) {
    std::vector<Ints> seen;
    for (const Ints& p : ArrayExtensions::Permutations(Ints{0, 1, 2}, 2))
        seen.push_back(p);
    EXPECT_EQ(seen, (std::vector<Ints>{{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}}));
    const auto count = [](const PermutationSequence<int32_t>& sequence) {
        size_t n = 0;
        for (auto it = sequence.begin(); it != sequence.end(); ++it)
            ++n;
        return n;
    };
    const auto all = ArrayExtensions::Permutations(Ints{5, 6, 7});
    EXPECT_EQ(count(all), 6u);
    EXPECT_EQ(count(all), 6u);  // walks again from the start
    // Asking for more items than there are gives no permutation, while asking for none gives
    // exactly one, the empty one, even from an empty source. Three out of five gives 5 * 4 * 3 =
    // 60.
    EXPECT_EQ(count(ArrayExtensions::Permutations(Ints{5, 6, 7}, 4)), 0u);
    EXPECT_EQ(count(ArrayExtensions::Permutations(Ints{5, 6, 7}, 0)), 1u);
    EXPECT_EQ(count(ArrayExtensions::Permutations(Ints{}, 0)), 1u);
    EXPECT_EQ(count(ArrayExtensions::Permutations(Ints{1, 2, 3, 4, 5}, 3)), 60u);
    EXPECT_THROW(ArrayExtensions::Permutations(Ints{1}, -1), Engine::ArgumentOutOfRangeException);
    // The order follows the positions in the source, not the values: 9, 8, 7 comes first because
    // it is the source order, and its reverse comes last.
    std::vector<Ints> byValue;
    for (const Ints& p : ArrayExtensions::Permutations(Ints{9, 8, 7}, 3))
        byValue.push_back(p);
    EXPECT_EQ(byValue.front(), (Ints{9, 8, 7}));
    EXPECT_EQ(byValue.back(), (Ints{7, 8, 9}));
}

TEST(ListExtensionsTest, ShuffleKeepsTheItemsAndFollowsTheSeed) {
    Ints list = ArrayExtensions::Range(20);
    Engine::Random::InitState(7);
    Moorfield::Core::ListExtensions::Shuffle(list);
    Ints again = ArrayExtensions::Range(20);
    Engine::Random::InitState(7);
    Moorfield::Core::ListExtensions::Shuffle(again);
    EXPECT_EQ(list, again);
    // Holds for this seed; another seed could by chance return the original order.
    EXPECT_NE(list, ArrayExtensions::Range(20));
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, ArrayExtensions::Range(20));
    Ints one = {1};
    Moorfield::Core::ListExtensions::Shuffle(one);
    EXPECT_EQ(one, Ints{1});
}

// With two items, the rule against immediate repeats leaves strict alternation as the only
// possible sequence.
TEST(EndlessShuffledListTest, TwoItemsAlternate) {
    Engine::Random::InitState(3);
    EndlessShuffledList<int32_t> list(Ints{1, 2});
    int32_t previous = list.Next();
    for (int i = 0; i < 50; ++i) {
        const int32_t next = list.Next();
        EXPECT_NE(next, previous);
        previous = next;
    }
}

TEST(EndlessShuffledListTest, CyclesGiveEveryItemOnceAndNeverRepeat) {
    Engine::Random::InitState(11);
    const Ints source = {1, 2, 3, 4, 5};
    EndlessShuffledList<int32_t> list(source);
    std::vector<int32_t> drawn;
    // 4 + 5 * 40 = 204 draws, so the loop over whole cycles below starts at index 4 and checks 40
    // of them.
    for (int i = 0; i < 4 + 5 * 40; ++i)
        drawn.push_back(list.Next());
    // This also covers the joints between cycles, which the per-cycle check cannot see.
    for (size_t i = 1; i < drawn.size(); ++i)
        EXPECT_NE(drawn[i], drawn[i - 1]) << "at " << i;
    // The first cycle yields n - 1 items; every later one all n.
    for (size_t cycle = 4; cycle + 5 <= drawn.size(); cycle += 5) {
        Ints items(drawn.begin() + std::ptrdiff_t(cycle), drawn.begin() + std::ptrdiff_t(cycle + 5));
        std::sort(items.begin(), items.end());
        EXPECT_EQ(items, source);
    }
    EXPECT_EQ(list.GetEnumerator(), list.enumerator);
}

TEST(EndlessShuffledListTest, TooFewItemsFailAtFirstUse) {
    // Constructing with a single item does not throw; the error waits for the first draw or
    // enumerator request.
    EndlessShuffledList<int32_t> list(Ints{1});
    EXPECT_THROW(list.Next(), std::invalid_argument);
    EXPECT_THROW(list.GetEnumerator(), std::invalid_argument);
    EndlessShuffledList<int32_t> two(Ints{1, 2});
    EXPECT_THROW(two.GetEnumerator()->Reset(), std::logic_error);
    EXPECT_EQ(two.enumerator, nullptr);  // a fresh enumerator is not kept
}

namespace {
// Sorts descending, so a test can tell the fixed place of null from the order of the values.
class ByValue final : public BaseSortComparer<int32_t> {
protected:
    int32_t AreNonNullCompare(const int32_t& x, const int32_t& y) const override {
        return x < y ? 1 : x > y ? -1 : 0;
    }  // descending
};
}  // namespace

TEST(BaseSortComparerTest, AbsentValuesSortFirst) {
    const ByValue comparer;
    const int32_t one = 1, two = 2;
    EXPECT_EQ(comparer.Compare(nullptr, nullptr), 0);
    EXPECT_EQ(comparer.Compare(nullptr, &one), -1);
    EXPECT_EQ(comparer.Compare(&one, nullptr), 1);
    EXPECT_EQ(comparer.Compare(&one, &two), 1);
    std::vector<const int32_t*> values = {&one, nullptr, &two};
    // Testing for below zero makes equal items compare false both ways, as std::sort requires of
    // its predicate.
    std::sort(values.begin(), values.end(),
              [&](const int32_t* a, const int32_t* b) { return comparer.Compare(a, b) < 0; });
    EXPECT_EQ(values, (std::vector<const int32_t*>{nullptr, &two, &one}));
}

}  // namespace collections_test
