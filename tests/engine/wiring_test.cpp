// The program's wiring: one table per type (or tag), owned by the first module
// to name it, recording who installed into it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Wiring.h"

namespace wiring_test {

namespace {

// calls is written through one reference and read through another, which shows that both name the
// same table.
struct ScreenHooks {
    std::function<int()> count;
    int calls = 0;
};
struct PortSlot {};

// A type without a table gives an empty list, the same as a table nobody installed into.
std::vector<std::string> InstallersOf(const std::string& type) {
    const auto table = Engine::Wiring::Program().Find(type);
    return table ? table->installers : std::vector<std::string>{};
}

}  // namespace

TEST(Wiring, ATableIsBuiltOnceAndOwnedByTheFirstModuleToNameIt) {
    ScreenHooks& first = Engine::Wired<ScreenHooks>("map");
    first.calls = 3;
    ScreenHooks& again = Engine::Wired<ScreenHooks>("story");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(again.calls, 3);
    // Tables are found by the type's full written name, so renaming the struct or its namespace
    // means changing this string. The owner stays "map": the later call naming "story" finds the
    // table and leaves its module alone.
    const auto table = Engine::Wiring::Program().Find("wiring_test::(anonymous namespace)::ScreenHooks");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->module, "map");
}

TEST(Wiring, TagsTellApartTablesOfOneType) {
    auto& opener = Engine::Wired<std::function<void()>, struct OpenerHook>("ui");
    auto& closer = Engine::Wired<std::function<void()>, struct CloserHook>("ui");
    EXPECT_NE(&opener, &closer);
    int opened = 0;
    opener = [&opened] { ++opened; };
    EXPECT_FALSE(static_cast<bool>(closer));
    // Within this block struct OpenerHook names the tag introduced above, so this call reaches the
    // same slot.
    Engine::Wired<std::function<void()>, struct OpenerHook>("ui")();
    EXPECT_EQ(opened, 1);
    // The table outlives this test while the function refers to the local counter, so it is
    // emptied before that counter goes.
    opener = nullptr;
    // A pointer slot starts null.
    EXPECT_EQ(Engine::Wired<PortSlot*>("app"), nullptr);
}

TEST(Wiring, AnInstallerIsRecordedOnEveryTableItTouchesInnermostFirst) {
    struct TouchedByBoot {};
    struct TouchedInside {};
    {
        Engine::Wiring::Installer boot("boot: the map's hooks");
        Engine::Wired<TouchedByBoot>("map");
        {
            // While this inner installer lives it takes the record alone: TouchedInside lists
            // "story" and not the boot. Once it ends the boot is current again, and its second
            // touch of TouchedByBoot adds no duplicate.
            Engine::Wiring::Installer module("story");
            Engine::Wired<TouchedInside>("story");
        }
        Engine::Wired<TouchedByBoot>("map");
    }
    // Read with no installer: nothing more recorded.
    Engine::Wired<TouchedByBoot>("map");
    const auto tables = Engine::Wiring::Program().Tables();
    // Matches by ending, because the full name of a type local to a function also spells out that
    // function.
    auto named = [&tables](const std::string& end) {
        return std::find_if(tables.begin(), tables.end(), [&end](const Engine::Wiring::Table& t) {
            return t.type.size() >= end.size() &&
                   t.type.compare(t.type.size() - end.size(), end.size(), end) == 0;
        });
    };
    ASSERT_NE(named("::TouchedByBoot"), tables.end());
    EXPECT_EQ(named("::TouchedByBoot")->installers, std::vector<std::string>{"boot: the map's hooks"});
    ASSERT_NE(named("::TouchedInside"), tables.end());
    EXPECT_EQ(named("::TouchedInside")->installers, std::vector<std::string>{"story"});
    EXPECT_TRUE(InstallersOf("no such table").empty());
}

TEST(Wiring, ThreadsReadingATableFirstTogetherGetTheSameOne) {
    struct Raced {
        int value = 7;
    };
    // Sized before the threads start: each thread writes its own element, so no lock is needed and
    // nothing moves. The results are read after the joins.
    std::vector<Raced*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &Engine::Wired<Raced>("core"); });
    for (std::thread& thread : threads)
        thread.join();
    for (Raced* each : seen)
        EXPECT_EQ(each, seen.front());
    EXPECT_EQ(seen.front()->value, 7);
}

}  // namespace wiring_test
