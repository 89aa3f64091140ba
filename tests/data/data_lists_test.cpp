/*
 * Checks two kinds of lists of asset references: a plain list that resolves its entries or finds
 * one by bare file name, and a list that preloads its entries in several lanes. Small items go
 * into an in-memory bundle, which the fixture starts and loads before a test builds its list. A
 * preload returns a handle, and the frame driver must be stepped for its routine to move on.
 * Several tests pin how many frames that may take.
 */
#include "data/records/DataLists.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/DataBundles.h"

namespace data_lists_test {

namespace {

using Moorfield::Services::AssetManagement::AssetReference;

struct ListItem : Engine::Asset {
    int32_t value = 0;
};

// An entry that preloads assets of its own and finishes when the test says so.
struct SlowItem : ListItem, IPreloadable {
    // The callbacks sit in one function-local static shared by the slow items, because a test has
    // no direct hold on the item that a preload creates. SetUp clears it, or a callback left by an
    // earlier test would upset the count.
    static std::vector<std::function<void()>>& pending() {
        static std::vector<std::function<void()>> callbacks;
        return callbacks;
    }
    void Preload(std::function<void()> onDone) override { pending().push_back(std::move(onDone)); }
};

class ListItemReference : public AssetReference<ListItem> {
public:
    using AssetReference<ListItem>::AssetReference;
    ListItemReference() = default;
};

class ItemList : public AssetReferenceDataList<ListItemReference, ListItem> {
public:
    static std::vector<Engine::FieldDescription> Describe() { return ListFields(); }
};

// The references and the lane count are public members, so a test can look at the addresses of the
// entries and can set the lane count to 0.
class LanedList : public PreloadableDataList<ListItemReference, ListItem> {
public:
    std::vector<ListItemReference> _items;
    int lanes = 6;
    std::vector<ListItemReference>& GetAssetReferenceList() override { return _items; }
    int GetSublistCount() const override { return lanes; }
};

class DataListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<ListItem, Engine::Asset>("ListItem",
                                                          {Engine::Fields::Field("value", &ListItem::value)});
        Engine::Fields::Register<SlowItem, ListItem>("SlowItem", {});
        Moorfield::Services::AssetManagement::RegisterReferenceType<ListItemReference>("ListItemReference");
        Engine::Fields::Register<ItemList, Engine::Asset>("ItemList", ItemList::Describe());
        SlowItem::pending().clear();
        // Item0, Item1 and Item2 hold 10, 11 and 12, so a value identifies the file it came from.
        for (int i = 0; i < 3; ++i)
            bundles.Add("items", "Assets/Data/Items/Item" + std::to_string(i) + ".asset", "ListItem",
                        R"({"value":)" + std::to_string(10 + i) + "}");
        bundles.Add("items", "Assets/Data/Items/Slow.asset", "SlowItem", R"({"value":99})");
        ASSERT_TRUE(bundles.Start(driver));
        // This makes the bundle available but loads none of its items; a reference stays unloaded
        // until it is fetched or preloaded.
        ASSERT_TRUE(bundles.Load(driver, "items"));
    }

    static ItemList ListOf(const std::vector<std::string>& paths) {
        ItemList list;
        for (const auto& path : paths)
            list._dataList.emplace_back(path);
        return list;
    }

    // The frame limit turns a routine that does not end into a failed check and not a hang. Tests
    // pass a small limit where the number of frames is itself the point.
    bool StepUntil(const Engine::RoutineHandle& handle, int frames = 200) {
        for (int i = 0; i < frames && !handle.IsDone(); ++i)
            driver.Step();
        return handle.IsDone();
    }

    Engine::Testing::FrameDriver driver;
    Testing::DataBundles bundles;
};

TEST_F(DataListsTest, DataListConvertsInOrderAndLeavesMissingEntriesEmpty) {
    // A missing asset leaves a null at its own place, so positions in the result match the
    // references. The last entry shows that a bare name resolves as well as a full path.
    ItemList list = ListOf({"Assets/Data/Items/Item2.asset", "Assets/Data/Items/Gone.asset", "Item0"});
    std::vector<std::shared_ptr<ListItem>> first;
    {
        Engine::Testing::LogCapture logs;
        first = list.dataList();
    }
    ASSERT_EQ(first.size(), 3u);
    ASSERT_NE(first[0], nullptr);
    EXPECT_EQ(first[0]->value, 12);
    EXPECT_EQ(first[1], nullptr);
    ASSERT_NE(first[2], nullptr);
    EXPECT_EQ(first[2]->value, 10);

    // A new list each time, with the same entries.
    Engine::Testing::LogCapture logs;
    std::vector<std::shared_ptr<ListItem>> second = list.dataList();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first, second);
}

TEST_F(DataListsTest, ByNameMatchesTheBareFileNameOnly) {
    ItemList list = ListOf({"Assets/Data/Items/Item1.asset", "Assets/Data/Items/Item2.asset"});
    EXPECT_TRUE(list.HasAssetWithName("Item2"));
    EXPECT_FALSE(list.HasAssetWithName("Item2.asset"));
    EXPECT_FALSE(list.HasAssetWithName("item2"));
    EXPECT_FALSE(list.HasAssetWithName("Items/Item2"));
    // Asking loads nothing; fetching loads only the match.
    EXPECT_FALSE(list._dataList[0].IsAssetLoaded());
    EXPECT_FALSE(list._dataList[1].IsAssetLoaded());
    auto item = list.GetAssetByName("Item2");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->value, 12);
    EXPECT_FALSE(list._dataList[0].IsAssetLoaded());
    EXPECT_EQ(list.GetAssetByName("Item2.asset"), nullptr);
}

TEST_F(DataListsTest, PreloadWaitsForEveryLoadAndEveryOwnPreload) {
    ItemList list = ListOf(
        {"Assets/Data/Items/Item0.asset", "Assets/Data/Items/Slow.asset", "Assets/Data/Items/Item1.asset"});
    Engine::RoutineHandle handle = list.Preload();
    // Twenty frames are enough for the three loads, yet the handle stays open: the slow item's own
    // preload has not reported back. Calling its stored callback is what lets the routine finish.
    for (int i = 0; i < 20; ++i)
        driver.Step();
    EXPECT_FALSE(handle.IsDone());
    ASSERT_EQ(SlowItem::pending().size(), 1u);
    EXPECT_TRUE(list._dataList[0].IsAssetLoaded());
    EXPECT_TRUE(list._dataList[2].IsAssetLoaded());
    SlowItem::pending()[0]();
    EXPECT_TRUE(StepUntil(handle, 3));
}

TEST_F(DataListsTest, PreloadOfAStaleEntryEnds) {
    Engine::Testing::LogCapture logs;
    ItemList list = ListOf({"Assets/Data/Items/Gone.asset", "Assets/Data/Items/Item0.asset"});
    // With a bundle name that does not exist, the entry cannot be loaded. The preload must pass
    // over it and still load the second one, or a single stale reference would hold up the whole
    // list.
    list._dataList[0].bundleToCheck = "nosuchbundle";
    EXPECT_TRUE(StepUntil(list.Preload()));
    EXPECT_FALSE(list._dataList[0].IsAssetLoaded());
    EXPECT_TRUE(list._dataList[1].IsAssetLoaded());
}

TEST_F(DataListsTest, EmptyPreloadEndsInItsFirstStep) {
    ItemList list;
    // No frame is stepped here: the routine has already ended when Preload returns. An empty laned
    // list, in contrast, is given one frame.
    EXPECT_TRUE(list.Preload().IsDone());
}

TEST_F(DataListsTest, PreloadOfADestroyedListEnds) {
    Engine::RoutineHandle handle;
    {
        ItemList list = ListOf({"Assets/Data/Items/Slow.asset"});
        // The handle outlives the list, which is destroyed at the end of this block with its
        // preload under way. The routine must notice that and end without touching the list.
        handle = list.Preload();
    }
    EXPECT_TRUE(StepUntil(handle, 5));
}

// Entry i goes to lane i % 6. With 13 entries, lane 0 gets entries 0, 6 and 12 and the other five
// get two each.
TEST_F(DataListsTest, LanesAreDealtInTurn) {
    Engine::Testing::LogCapture logs;
    LanedList list;
    for (int i = 0; i < 13; ++i)
        list._items.emplace_back("Assets/Data/Items/Item" + std::to_string(i % 3) + ".asset");
    Engine::RoutineHandle handle = list.Preload();
    ASSERT_EQ(list._sublists.size(), 6u);
    const std::vector<size_t> sizes = {3, 2, 2, 2, 2, 2};
    for (size_t lane = 0; lane < 6; ++lane)
        EXPECT_EQ(list._sublists[lane].size(), sizes[lane]) << lane;
    // Lanes hold pointers to the entries of _items, not copies. Growing that vector during a
    // preload could move the entries and leave the pointers dangling.
    EXPECT_EQ(list._sublists[0][0], &list._items[0]);
    EXPECT_EQ(list._sublists[0][1], &list._items[6]);
    EXPECT_EQ(list._sublists[0][2], &list._items[12]);
    EXPECT_FALSE(list.SublistsAreEmpty());
    ASSERT_TRUE(StepUntil(handle));
    EXPECT_TRUE(list.SublistsAreEmpty());
    for (const auto& reference : list._items)
        EXPECT_TRUE(reference.IsAssetLoaded());
}

TEST_F(DataListsTest, EmptyLanedPreloadEndsInTheNextFrame) {
    LanedList list;
    Engine::RoutineHandle handle = list.Preload();
    EXPECT_TRUE(list.SublistsAreEmpty());
    EXPECT_TRUE(StepUntil(handle, 1));
}

TEST_F(DataListsTest, ReferencesWithoutLanesFailThePreload) {
    Engine::Testing::LogCapture logs;
    LanedList list;
    list.lanes = 0;
    list._items.emplace_back("Item0");
    EXPECT_TRUE(list.SublistsAreEmpty());
    // A done handle does not prove that anything was loaded: with 0 lanes the entry has nowhere to
    // go, the routine ends within a frame and the reference stays unloaded.
    EXPECT_TRUE(StepUntil(list.Preload(), 1));
    EXPECT_FALSE(list._items[0].IsAssetLoaded());
}

}  // namespace

}  // namespace data_lists_test
